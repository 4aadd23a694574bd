#include "Models/LearningScope.h"

#include "Utilities/LanguageNames.h"

LearningScope::LearningScope(InterfaceSurface surface, const std::optional<QString>& language)
    : surface(surface)
    , language(normalizedLanguage(language))
{
}

QString LearningScope::normalizedLanguage(const std::optional<QString>& language)
{
    const QString normalized = language.value_or(QString()).trimmed().toLower();
    return normalized.isEmpty() ? QStringLiteral("auto") : normalized;
}

QString LearningScope::id() const
{
    return toRaw(surface) + QLatin1Char('.') + language;
}

QString LearningScope::languageDisplayName() const
{
    if (language == QLatin1String("auto")) {
        return QStringLiteral("Any language");
    }
    return LanguageNames::english(language);
}

size_t qHash(const LearningScope& scope, size_t seed)
{
    return qHashMulti(seed, toRaw(scope.surface), scope.language);
}

void to_json(Json::json& j, const LearningScope& scope)
{
    j = Json::json {{"surface", scope.surface}, {"language", scope.language}};
}

void from_json(const Json::json& j, LearningScope& scope)
{
    scope.surface = j.at("surface").get<InterfaceSurface>();
    scope.language = Json::strictValue<QString>(j.at("language"));
}
