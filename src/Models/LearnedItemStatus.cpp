#include "Models/LearnedItemStatus.h"

QString toRaw(LearnedItemStatus status)
{
    switch (status) {
    case LearnedItemStatus::trial: return QStringLiteral("trial");
    case LearnedItemStatus::active: return QStringLiteral("active");
    case LearnedItemStatus::retired: return QStringLiteral("retired");
    }
    return {};
}

template <>
std::optional<LearnedItemStatus> fromRaw<LearnedItemStatus>(const QString& raw)
{
    return firstWithRaw<LearnedItemStatus>(raw, allLearnedItemStatuses);
}

void to_json(Json::json& j, LearnedItemStatus status)
{
    rawToJson(j, status);
}

void from_json(const Json::json& j, LearnedItemStatus& status)
{
    rawFromJson(j, status);
}
