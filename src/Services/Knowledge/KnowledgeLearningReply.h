#pragma once

#include "Services/Knowledge/KnowledgeKind.h"
#include "Services/Knowledge/KnowledgeLearningRequest.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <vector>

namespace KnowledgeLearning {

// A new note, or a new version of the note `id`. Positions are those of the batch that built the
// request, ascending.
struct Proposal {
    std::optional<QUuid> id;
    KnowledgeKind kind = KnowledgeKind::topic;
    QString subject;
    QString text;
    QStringList aliases; // at most five
    std::vector<qsizetype> from;

    bool operator==(const Proposal&) const = default;
};

// A note the messages support as it stands.
struct Confirmation {
    QUuid id;
    std::vector<qsizetype> from;

    bool operator==(const Confirmation&) const = default;
};

// What messages that disagree with a note suggest instead.
struct Tension {
    QUuid id;
    std::vector<qsizetype> from;
    QString says;

    bool operator==(const Tension&) const = default;
};

// What one learning reply asks the knowledge store to change.
struct Update {
    std::vector<Proposal> notes;
    std::vector<Confirmation> confirm;
    std::vector<QUuid> remove;
    std::vector<Tension> tensions;

    bool operator==(const Update&) const = default;
};

// The update in the model's reply to the request `prepared`, with every id mapped back through it
// and every kept text cleaned, limited and screened. Elements that cannot be used are dropped one
// by one; nothing when the reply holds no readable reply object.
std::optional<Update> parse(const QString& reply, const Prepared& prepared);

}
