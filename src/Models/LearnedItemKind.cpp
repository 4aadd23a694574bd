#include "Models/LearnedItemKind.h"

QString toRaw(LearnedItemKind kind)
{
    switch (kind) {
    case LearnedItemKind::correction: return QStringLiteral("correction");
    case LearnedItemKind::term: return QStringLiteral("term");
    }
    return {};
}

template <>
std::optional<LearnedItemKind> fromRaw<LearnedItemKind>(const QString& raw)
{
    return firstWithRaw<LearnedItemKind>(raw, allLearnedItemKinds);
}

void to_json(Json::json& j, LearnedItemKind kind)
{
    rawToJson(j, kind);
}

void from_json(const Json::json& j, LearnedItemKind& kind)
{
    rawFromJson(j, kind);
}
