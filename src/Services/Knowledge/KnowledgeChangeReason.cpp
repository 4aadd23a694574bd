#include "Services/Knowledge/KnowledgeChangeReason.h"

QString toRaw(KnowledgeChangeReason reason)
{
    switch (reason) {
    case KnowledgeChangeReason::learned: return QStringLiteral("learned");
    case KnowledgeChangeReason::revised: return QStringLiteral("revised");
    case KnowledgeChangeReason::split: return QStringLiteral("split");
    case KnowledgeChangeReason::narrowed: return QStringLiteral("narrowed");
    case KnowledgeChangeReason::merged: return QStringLiteral("merged");
    case KnowledgeChangeReason::reverted: return QStringLiteral("reverted");
    }
    Q_UNREACHABLE();
}

template <>
std::optional<KnowledgeChangeReason> fromRaw<KnowledgeChangeReason>(const QString& raw)
{
    return firstWithRaw<KnowledgeChangeReason>(raw, allKnowledgeChangeReasons);
}

void to_json(Json::json& j, KnowledgeChangeReason reason)
{
    rawToJson(j, reason);
}

void from_json(const Json::json& j, KnowledgeChangeReason& reason)
{
    rawFromJson(j, reason);
}
