#pragma once

#include "Services/Knowledge/KnowledgeChangeReason.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>

// How a note reached its present wording; replaced whenever the wording changes again.
struct KnowledgeOrigin {
    KnowledgeChangeReason reason = KnowledgeChangeReason::learned;
    QString context; // one English sentence telling the change, by the operation that made it
    QDateTime date;

    bool operator==(const KnowledgeOrigin&) const = default;
};

// An object with all three fields as keys; any of them missing or unreadable fails the origin.
void to_json(Json::json& j, const KnowledgeOrigin& origin);
void from_json(const Json::json& j, KnowledgeOrigin& origin);
