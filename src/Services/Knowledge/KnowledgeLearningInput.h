#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The records of a learning request, made only to be encoded for the model.
namespace KnowledgeLearning::Input {

// One place where the writer changed a suggestion they had taken.
struct Change {
    QString from; // the suggestion's wording
    QString to; // the writer's own

    bool operator==(const Change&) const = default;
};

// What became of one suggestion, with its texts already cut to what is sent.
struct Suggestion {
    QString ending;
    QString suggested;
    QString taken;
    std::optional<QString> sent;
    std::optional<std::vector<Change>> changes;
    std::optional<QStringList> notes; // short ids of the notes it was written with

    bool operator==(const Suggestion&) const = default;
};

}
