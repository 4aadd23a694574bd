#pragma once

#include "Models/InterfaceSurface.h"
#include "Services/Knowledge/EvidenceCause.h"
#include "Services/Knowledge/KnowledgeSource.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

// One finished message or dictation that taught or confirmed a note.
struct KnowledgeEvidence {
    QDateTime date; // when the message or dictation was finished
    KnowledgeSource source = KnowledgeSource::typed;
    std::optional<QString> app;
    std::optional<InterfaceSurface> surface;
    std::optional<QUuid> historyID; // the history entry of a dictation
    std::optional<QString> person; // as the message's support place names them
    std::optional<EvidenceCause> cause;

    bool operator==(const KnowledgeEvidence&) const = default;
};

// An object with the field names as keys, the optional ones only when present. Without a readable
// `date` and `source` the item fails to read (and a list drops it alone); an unreadable optional
// field reads as absent.
void to_json(Json::json& j, const KnowledgeEvidence& evidence);
void from_json(const Json::json& j, KnowledgeEvidence& evidence);
