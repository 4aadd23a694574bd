#pragma once

#include "Models/LLMProvider.h"
#include "Utilities/Json.h"

#include <QString>
#include <QStringList>
#include <optional>

class DefaultsStore;
struct LLMPostProcessingConfiguration;

// Whether Tarvik may read the text around the cursor of the field the user writes in, which apps
// it never reads, and the one cloud destination allowed to receive that text.
struct WritingContextSettings {
    // Consent to send text to one destination. A grant holds only while the rewriting
    // configuration still names the same provider and the same consent destination.
    struct CloudGrant {
        LLMProvider provider = LLMProvider::ollama;
        QString endpoint; // the configuration's consent destination when the grant was given

        bool operator==(const CloudGrant&) const = default;
    };

    static constexpr const char* storageKey = "writingContextSettings";

    bool isEnabled = false;
    QStringList excludedBundleIdentifiers; // app identities, compared without regard to case
    std::optional<CloudGrant> cloudGrant;

    // The stored settings, or the defaults when nothing is stored or it cannot be read (the
    // stored bytes then stay until the next save).
    static WritingContextSettings load(const DefaultsStore& defaults);
    void save(DefaultsStore& defaults) const;

    bool excludes(const std::optional<QString>& appBundleIdentifier) const;
    // Never Tarvik itself, never an app without an identity.
    bool allows(const std::optional<QString>& appBundleIdentifier) const;
    // Whether the text may go to the configuration's cloud destination: only with a grant for
    // exactly that provider and destination. Whether rewriting is switched on is not asked.
    bool allowsCloudContext(const LLMPostProcessingConfiguration& configuration) const;

    bool operator==(const WritingContextSettings&) const = default;
};

void to_json(Json::json& j, const WritingContextSettings::CloudGrant& grant);
// Both keys are required; an unknown provider fails the grant and whatever holds it.
void from_json(const Json::json& j, WritingContextSettings::CloudGrant& grant);

// "cloudGrant" is written only when present.
void to_json(Json::json& j, const WritingContextSettings& settings);
// Missing keys take their defaults; a key of the wrong type fails the whole value.
void from_json(const Json::json& j, WritingContextSettings& settings);
