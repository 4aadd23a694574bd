#pragma once

#include "Models/InterfaceSurface.h"
#include "Services/Knowledge/EvidenceCause.h"
#include "Services/Knowledge/KnowledgeSource.h"
#include "Services/Knowledge/SupportPlace.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

// One piece of later writing that disagreed with a note, kept until knowledge review decides
// about it. The same text seen again at the same place raises `count` rather than adding another.
struct KnowledgeTension {
    QUuid id;
    QString says; // what the later writing said, cleaned
    QString context; // the support key of the place where it was seen
    std::optional<QString> person;
    std::optional<QString> app;
    std::optional<InterfaceSurface> surface;
    QDateTime date; // when the disagreement was first seen
    KnowledgeSource source = KnowledgeSource::typed;
    std::optional<EvidenceCause> cause;
    std::optional<QUuid> historyID;
    qint64 count = 1; // at least 1
    QDateTime lastSeen; // never before `date`

    // The text on one line, of at most 160 user-visible characters: a longer one is cut at the last
    // space within its first 159, trimmed of punctuation and white space and ended with "…".
    // Nothing when it is empty, longer than 320 characters, or holds an e-mail address, a web
    // address or a long number. Unlike a name it may hold a colon.
    static std::optional<QString> cleaned(const QString& text);

    // Where it was seen, to phrase that place or make a scope from it.
    SupportPlace place() const;

    bool operator==(const KnowledgeTension&) const = default;
};

// An object with the field names as keys, the optional ones only when present. The identifier,
// text, place key and date are required; a missing or unreadable `source` reads typed, `count`
// reads at least 1 and `lastSeen` no earlier than `date`.
void to_json(Json::json& j, const KnowledgeTension& tension);
void from_json(const Json::json& j, KnowledgeTension& tension);
