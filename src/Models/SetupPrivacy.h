#pragma once

#include "Models/RawValue.h"
#include "Models/SetupChoices.h"
#include "Models/SetupConsent.h"

#include <array>
#include <optional>
#include <vector>

// The three privacy presets of the setup guide and the Privacy tab. Each fixes how much is read
// and learned; the writing mode stays the caller's.
enum class SetupPrivacy {
    everything,
    writingOnly,
    minimal,
};

inline constexpr std::array<SetupPrivacy, 3> allSetupPrivacies {
    SetupPrivacy::everything,
    SetupPrivacy::writingOnly,
    SetupPrivacy::minimal,
};

QString toRaw(SetupPrivacy privacy);
template <>
std::optional<SetupPrivacy> fromRaw<SetupPrivacy>(const QString& raw);

namespace SetupPrivacies {

SetupChoices::Reading reading(SetupPrivacy privacy);
bool learnsFromDictation(SetupPrivacy privacy);
bool learnsFromWriting(SetupPrivacy privacy);
SetupChoices choices(SetupPrivacy privacy, SetupChoices::WritingMode writingMode);
// The consents the preset grants of those missing: `minimal` never grants notes.
std::vector<SetupConsent> consents(SetupPrivacy privacy, const std::vector<SetupConsent>& missing);

// The preset's answers applied, its withdrawals made, then what the result still misses granted.
SetupSettings applied(SetupPrivacy privacy, const SetupSettings& settings, SetupChoices::WritingMode writingMode,
                      const LLMPostProcessingConfiguration& configuration);
// The first preset the settings amount to; none for the user's own combination.
std::optional<SetupPrivacy> matching(const SetupSettings& settings,
                                     const LLMPostProcessingConfiguration& configuration);

}
