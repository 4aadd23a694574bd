#pragma once

#include "Models/LocalLLMRefinementMode.h"
#include "Models/RawValue.h"
#include "Models/WritingContextSettings.h"
#include "Models/WritingFollowPolicy.h"
#include "Utilities/Json.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class DefaultsStore;
struct LLMPostProcessingConfiguration;

// The user's choices for the writing companion: whether it learns from what the user writes in
// other apps, whether and when it suggests, its own model, its consent grants and the web sites
// it stays away from.
struct WritingCompanionSettings {
    // Stored by its raw value, the case name.
    enum class SuggestionTiming {
        asYouType,
        onRequest,
    };

    // Whether the companion can run against the current rewriting configuration.
    enum class Readiness {
        ready,
        needsModel, // no rewriting model is chosen
        needsVerifiedConnection, // a cloud provider whose connection was not verified
        needsConsent, // a cloud provider without a matching consent grant
    };

    static constexpr const char* storageKey = "writingCompanionSettings";

    bool learnsFromWriting = false;
    bool suggests = false;
    SuggestionTiming suggestionTiming = SuggestionTiming::asYouType;
    bool showsProgressAtCursor = false;
    std::optional<QString> model; // replaces the rewriting model for the companion's calls
    std::optional<WritingContextSettings::CloudGrant> cloudGrant;
    std::optional<WritingContextSettings::CloudGrant> lookupGrant; // web lookups by an agent tool
    QStringList excludedSites; // host names as `site` makes them

    // Never read or used, whatever the user's lists say. Password managers, by their macOS
    // identifiers and by the desktop-file ids and window classes of their Linux builds (native,
    // Flatpak and AppImage), in lower case.
    static const QSet<QString>& alwaysExcludedApps();

    // The stored settings, or the defaults when nothing is stored or it cannot be read (the
    // stored bytes then stay until the next save). An unreadable timing alone reads as
    // `asYouType` and keeps the rest.
    static WritingCompanionSettings load(const DefaultsStore& defaults);
    void save(DefaultsStore& defaults) const;

    bool isActive() const;
    std::optional<QString> trimmedModel() const;

    // The grant that would match the configuration now.
    static WritingContextSettings::CloudGrant grant(const LLMPostProcessingConfiguration& configuration);
    Readiness readiness(const LLMPostProcessingConfiguration& configuration) const;
    bool allowsLookups(const LLMPostProcessingConfiguration& configuration) const;
    // The configuration the companion's model calls use: the rewriting configuration with the
    // companion's own model (when it has one) and the given mode; nothing when not ready.
    std::optional<LLMPostProcessingConfiguration> configuration(const LLMPostProcessingConfiguration& configuration,
                                                                LocalLLMRefinementMode mode) const;
    WritingFollowPolicy policy(const WritingContextSettings& writingContext) const;

    static std::optional<QString> site(const QString& text);

    bool operator==(const WritingCompanionSettings&) const = default;
};

inline constexpr std::array<WritingCompanionSettings::SuggestionTiming, 2> allSuggestionTimings {
    WritingCompanionSettings::SuggestionTiming::asYouType,
    WritingCompanionSettings::SuggestionTiming::onRequest,
};

QString toRaw(WritingCompanionSettings::SuggestionTiming timing);
template <>
std::optional<WritingCompanionSettings::SuggestionTiming>
fromRaw<WritingCompanionSettings::SuggestionTiming>(const QString& raw);
// "As you type", "Only when I ask".
QString title(WritingCompanionSettings::SuggestionTiming timing);

void to_json(Json::json& j, WritingCompanionSettings::SuggestionTiming timing);
void from_json(const Json::json& j, WritingCompanionSettings::SuggestionTiming& timing);

// "model", "cloudGrant" and "lookupGrant" are written only when present.
void to_json(Json::json& j, const WritingCompanionSettings& settings);
// Missing keys take their defaults; a key of the wrong type, or a grant without its provider or
// endpoint, fails the whole value.
void from_json(const Json::json& j, WritingCompanionSettings& settings);
