#include "Models/WritingCompanionSettings.h"

#include "Models/LLMPostProcessingConfiguration.h"
#include "Utilities/DefaultsRecord.h"

#include <cstddef>

namespace {

struct TimingTexts {
    const char* raw;
    const char* title;
};

// In the order of the enumeration, so a timing's texts are found by its position.
constexpr std::array<TimingTexts, allSuggestionTimings.size()> timingTexts {{
    {"asYouType", "As you type"},
    {"onRequest", "Only when I ask"},
}};

const TimingTexts& timingTextsOf(WritingCompanionSettings::SuggestionTiming timing)
{
    return timingTexts[static_cast<std::size_t>(timing)];
}

}

const QSet<QString>& WritingCompanionSettings::alwaysExcludedApps()
{
    static const QSet<QString> apps {
        QStringLiteral("com.1password.1password"),
        QStringLiteral("com.agilebits.onepassword7"),
        QStringLiteral("com.bitwarden.desktop"),
        QStringLiteral("com.apple.keychainaccess"),
        QStringLiteral("com.apple.passwords"),
        QStringLiteral("com.lastpass.lastpass"),
        QStringLiteral("com.dashlane.dashlanephonefinal"),
        QStringLiteral("org.keepassxc.keepassxc"),
        QStringLiteral("keepassxc"),
        QStringLiteral("bitwarden"),
        QStringLiteral("1password"),
        QStringLiteral("org.gnome.seahorse.application"),
        QStringLiteral("seahorse"),
        QStringLiteral("org.gnome.world.secrets"),
        QStringLiteral("org.kde.kwalletmanager5"),
        QStringLiteral("kwalletmanager5"),
    };
    return apps;
}

WritingCompanionSettings WritingCompanionSettings::load(const DefaultsStore& defaults)
{
    return DefaultsRecord::read<WritingCompanionSettings>(defaults, QString::fromLatin1(storageKey))
        .value_or(WritingCompanionSettings {});
}

void WritingCompanionSettings::save(DefaultsStore& defaults) const
{
    DefaultsRecord::write(*this, defaults, QString::fromLatin1(storageKey));
}

bool WritingCompanionSettings::isActive() const
{
    return learnsFromWriting || suggests;
}

std::optional<QString> WritingCompanionSettings::trimmedModel() const
{
    if (!model) {
        return std::nullopt;
    }
    const QString trimmed = model->trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

WritingContextSettings::CloudGrant WritingCompanionSettings::grant(const LLMPostProcessingConfiguration& configuration)
{
    return {configuration.provider, configuration.consentDestination()};
}

WritingCompanionSettings::Readiness
WritingCompanionSettings::readiness(const LLMPostProcessingConfiguration& configuration) const
{
    if (!configuration.hasRewritingModel()) {
        return Readiness::needsModel;
    }
    if (!isCloud(configuration.provider)) {
        return Readiness::ready;
    }
    if (!configuration.isCloudConnectionVerified) {
        return Readiness::needsVerifiedConnection;
    }
    return cloudGrant == grant(configuration) ? Readiness::ready : Readiness::needsConsent;
}

bool WritingCompanionSettings::allowsLookups(const LLMPostProcessingConfiguration& configuration) const
{
    return supportsLookups(configuration.provider) && lookupGrant == grant(configuration);
}

std::optional<LLMPostProcessingConfiguration>
WritingCompanionSettings::configuration(const LLMPostProcessingConfiguration& configuration,
                                        LocalLLMRefinementMode mode) const
{
    if (readiness(configuration) != Readiness::ready) {
        return std::nullopt;
    }
    LLMPostProcessingConfiguration companion = configuration;
    companion.model = trimmedModel().value_or(configuration.model);
    companion.refinementMode = mode;
    return companion;
}

WritingFollowPolicy WritingCompanionSettings::policy(const WritingContextSettings& writingContext) const
{
    WritingFollowPolicy policy;
    policy.learns = learnsFromWriting;
    policy.suggests = suggests;
    policy.excludedSites = excludedSites;
    for (const QString& app : writingContext.excludedBundleIdentifiers) {
        policy.excludedApps.insert(app.toLower());
    }
    for (const QString& app : alwaysExcludedApps()) {
        policy.excludedApps.insert(app.toLower());
    }
    return policy;
}

std::optional<QString> WritingCompanionSettings::site(const QString& text)
{
    return WritingFollowPolicy::site(text);
}

QString toRaw(WritingCompanionSettings::SuggestionTiming timing)
{
    return QString::fromLatin1(timingTextsOf(timing).raw);
}

template <>
std::optional<WritingCompanionSettings::SuggestionTiming>
fromRaw<WritingCompanionSettings::SuggestionTiming>(const QString& raw)
{
    return firstWithRaw<WritingCompanionSettings::SuggestionTiming>(raw, allSuggestionTimings);
}

QString title(WritingCompanionSettings::SuggestionTiming timing)
{
    return QString::fromLatin1(timingTextsOf(timing).title);
}

void to_json(Json::json& j, WritingCompanionSettings::SuggestionTiming timing)
{
    rawToJson(j, timing);
}

void from_json(const Json::json& j, WritingCompanionSettings::SuggestionTiming& timing)
{
    rawFromJson(j, timing);
}

void to_json(Json::json& j, const WritingCompanionSettings& settings)
{
    j = Json::json {
        {"learnsFromWriting", settings.learnsFromWriting}, {"suggests", settings.suggests},
        {"suggestionTiming", settings.suggestionTiming},   {"showsProgressAtCursor", settings.showsProgressAtCursor},
        {"excludedSites", settings.excludedSites},
    };
    if (settings.model) {
        j["model"] = *settings.model;
    }
    if (settings.cloudGrant) {
        j["cloudGrant"] = *settings.cloudGrant;
    }
    if (settings.lookupGrant) {
        j["lookupGrant"] = *settings.lookupGrant;
    }
}

void from_json(const Json::json& j, WritingCompanionSettings& settings)
{
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "the writing-companion settings must be an object", &j);
    }
    using SuggestionTiming = WritingCompanionSettings::SuggestionTiming;
    settings.learnsFromWriting = Json::field(j, "learnsFromWriting", false);
    settings.suggests = Json::field(j, "suggests", false);
    // An older or newer timing must not cost the user the rest of their choices.
    try {
        settings.suggestionTiming = Json::field(j, "suggestionTiming", SuggestionTiming::asYouType);
    } catch (const Json::json::exception&) {
        settings.suggestionTiming = SuggestionTiming::asYouType;
    }
    settings.showsProgressAtCursor = Json::field(j, "showsProgressAtCursor", false);
    settings.model = Json::optionalField<QString>(j, "model");
    settings.cloudGrant = Json::optionalField<WritingContextSettings::CloudGrant>(j, "cloudGrant");
    settings.lookupGrant = Json::optionalField<WritingContextSettings::CloudGrant>(j, "lookupGrant");
    settings.excludedSites = Json::field(j, "excludedSites", QStringList());
}
