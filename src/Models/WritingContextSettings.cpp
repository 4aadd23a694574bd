#include "Models/WritingContextSettings.h"

#include "Constants/BuildConfig.h"
#include "Models/LLMPostProcessingConfiguration.h"
#include "Utilities/DefaultsRecord.h"

#include <algorithm>

WritingContextSettings WritingContextSettings::load(const DefaultsStore& defaults)
{
    return DefaultsRecord::read<WritingContextSettings>(defaults, QString::fromLatin1(storageKey))
        .value_or(WritingContextSettings {});
}

void WritingContextSettings::save(DefaultsStore& defaults) const
{
    DefaultsRecord::write(*this, defaults, QString::fromLatin1(storageKey));
}

bool WritingContextSettings::excludes(const std::optional<QString>& appBundleIdentifier) const
{
    if (!appBundleIdentifier) {
        return false;
    }
    return std::any_of(
        excludedBundleIdentifiers.begin(), excludedBundleIdentifiers.end(),
        [&](const QString& excluded) { return excluded.compare(*appBundleIdentifier, Qt::CaseInsensitive) == 0; });
}

bool WritingContextSettings::allows(const std::optional<QString>& appBundleIdentifier) const
{
    if (!isEnabled || !appBundleIdentifier || appBundleIdentifier->isEmpty()) {
        return false;
    }
    if (*appBundleIdentifier == QLatin1String(BuildConfig::appIdentifier)) {
        return false;
    }
    return !excludes(appBundleIdentifier);
}

bool WritingContextSettings::allowsCloudContext(const LLMPostProcessingConfiguration& configuration) const
{
    if (!isEnabled || !isCloud(configuration.provider) || !cloudGrant) {
        return false;
    }
    return *cloudGrant == CloudGrant {configuration.provider, configuration.consentDestination()};
}

void to_json(Json::json& j, const WritingContextSettings::CloudGrant& grant)
{
    j = Json::json {{"provider", grant.provider}, {"endpoint", grant.endpoint}};
}

void from_json(const Json::json& j, WritingContextSettings::CloudGrant& grant)
{
    grant.provider = j.at("provider").get<LLMProvider>();
    grant.endpoint = Json::strictValue<QString>(j.at("endpoint"));
}

void to_json(Json::json& j, const WritingContextSettings& settings)
{
    j = Json::json {
        {"isEnabled", settings.isEnabled},
        {"excludedBundleIdentifiers", settings.excludedBundleIdentifiers},
    };
    if (settings.cloudGrant) {
        j["cloudGrant"] = *settings.cloudGrant;
    }
}

void from_json(const Json::json& j, WritingContextSettings& settings)
{
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "the writing-context settings must be an object", &j);
    }
    settings.isEnabled = Json::field(j, "isEnabled", false);
    settings.excludedBundleIdentifiers = Json::field(j, "excludedBundleIdentifiers", QStringList());
    settings.cloudGrant = Json::optionalField<WritingContextSettings::CloudGrant>(j, "cloudGrant");
}
