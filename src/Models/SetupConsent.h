#pragma once

#include "Models/RawValue.h"
#include "Models/SetupSettings.h"

#include <array>
#include <vector>

struct LLMPostProcessingConfiguration;

// The three consents the setup guide asks for before text goes to a cloud destination. Each is
// recorded as grants for the configuration's provider and consent destination.
enum class SetupConsent {
    typedText, // what the user types, for the writing companion
    nearbyText, // text near the cursor, for rewriting and learning
    notes, // knowledge notes
};

inline constexpr std::array<SetupConsent, 3> allSetupConsents {
    SetupConsent::typedText,
    SetupConsent::nearbyText,
    SetupConsent::notes,
};

QString toRaw(SetupConsent consent);
template <>
std::optional<SetupConsent> fromRaw<SetupConsent>(const QString& raw);

namespace SetupConsents {

// The consents the settings use towards a cloud destination without a matching grant, in the
// order of `allSetupConsents`. Nothing leaves the computer without a rewriting model, so then
// none is missing, as for a local provider.
std::vector<SetupConsent> missing(const SetupSettings& settings, const LLMPostProcessingConfiguration& configuration);
// Records the grants of the consents for the configuration's destination. Only a destination the
// user can be shown is granted: with a local provider, or without a rewriting model, the settings
// come back unchanged.
SetupSettings granting(const std::vector<SetupConsent>& consents, const SetupSettings& settings,
                       const LLMPostProcessingConfiguration& configuration);
SetupSettings withdrawing(const std::vector<SetupConsent>& consents, const SetupSettings& settings);

}
