#include "Services/Learning/PromptRevisionSource.h"

QString toRaw(PromptRevisionSource source)
{
    switch (source) {
    case PromptRevisionSource::saved: return QStringLiteral("saved");
    case PromptRevisionSource::edited: return QStringLiteral("edited");
    case PromptRevisionSource::restored: return QStringLiteral("restored");
    case PromptRevisionSource::learned: return QStringLiteral("learned");
    }
    return {};
}

template <>
std::optional<PromptRevisionSource> fromRaw<PromptRevisionSource>(const QString& raw)
{
    return firstWithRaw<PromptRevisionSource>(raw, allPromptRevisionSources);
}

QString displayName(PromptRevisionSource source)
{
    switch (source) {
    case PromptRevisionSource::saved: return QStringLiteral("Starting version");
    case PromptRevisionSource::edited: return QStringLiteral("Your edit");
    case PromptRevisionSource::restored: return QStringLiteral("Restored");
    case PromptRevisionSource::learned: return QStringLiteral("Learned");
    }
    return {};
}

void to_json(Json::json& j, PromptRevisionSource source)
{
    rawToJson(j, source);
}

void from_json(const Json::json& j, PromptRevisionSource& source)
{
    rawFromJson(j, source);
}
