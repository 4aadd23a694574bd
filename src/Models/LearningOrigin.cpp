#include "Models/LearningOrigin.h"

QString toRaw(LearningOrigin origin)
{
    switch (origin) {
    case LearningOrigin::yourEdit: return QStringLiteral("yourEdit");
    case LearningOrigin::refinement: return QStringLiteral("refinement");
    }
    return {};
}

template <>
std::optional<LearningOrigin> fromRaw<LearningOrigin>(const QString& raw)
{
    return firstWithRaw<LearningOrigin>(raw, allLearningOrigins);
}

void to_json(Json::json& j, LearningOrigin origin)
{
    rawToJson(j, origin);
}

void from_json(const Json::json& j, LearningOrigin& origin)
{
    rawFromJson(j, origin);
}
