#include "Models/StyleLearningOutcome.h"

QString toRaw(StyleLearningOutcome outcome)
{
    switch (outcome) {
    case StyleLearningOutcome::updated: return QStringLiteral("updated");
    case StyleLearningOutcome::rejected: return QStringLiteral("rejected");
    case StyleLearningOutcome::unchanged: return QStringLiteral("unchanged");
    case StyleLearningOutcome::failed: return QStringLiteral("failed");
    }
    return {};
}

template <>
std::optional<StyleLearningOutcome> fromRaw<StyleLearningOutcome>(const QString& raw)
{
    return firstWithRaw<StyleLearningOutcome>(raw, allStyleLearningOutcomes);
}

void to_json(Json::json& j, StyleLearningOutcome outcome)
{
    rawToJson(j, outcome);
}

void from_json(const Json::json& j, StyleLearningOutcome& outcome)
{
    rawFromJson(j, outcome);
}
