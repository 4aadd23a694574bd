#pragma once

#include <QString>
#include <QUuid>
#include <variant>
#include <vector>

namespace KnowledgeConsolidation {

// The note is reworded to fit what later messages said.
struct Revise {
    QUuid id;
    QString text;

    bool operator==(const Revise&) const = default;
};

// The note stays general and one place gets a note of its own. `context` is the support key of the
// disagreements concerned.
struct Split {
    QUuid id;
    QString context;
    QString text;

    bool operator==(const Split&) const = default;
};

// The note is limited to the one place whose support key is `context`.
struct Narrow {
    QUuid id;
    QString context;
    QString text;

    bool operator==(const Narrow&) const = default;
};

// The notes say the same thing and become one, with this subject and text.
struct Merge {
    std::vector<QUuid> ids;
    QString subject;
    QString text;

    bool operator==(const Merge&) const = default;
};

// The disagreements are set aside and the note stays as it is.
struct Dismiss {
    QUuid id;

    bool operator==(const Dismiss&) const = default;
};

// One decision of a review pass, already checked against what the pass was shown.
using Decision = std::variant<Revise, Split, Narrow, Merge, Dismiss>;

// The notes the decision is about: a merge's notes in order, else the one note.
std::vector<QUuid> ids(const Decision& decision);

}
