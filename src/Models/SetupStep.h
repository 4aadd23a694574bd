#pragma once

#include "Models/RawValue.h"

#include <array>

// The pages of the setup guide, in the order they are walked, each in one of the guide's two
// parts.
enum class SetupStep {
    welcome,
    permissions,
    languages,
    keys,
    tryIt,
    writing,
    model,
    privacy,
    summary,
};

inline constexpr std::array<SetupStep, 9> allSetupSteps {
    SetupStep::welcome, SetupStep::permissions, SetupStep::languages, SetupStep::keys,    SetupStep::tryIt,
    SetupStep::writing, SetupStep::model,       SetupStep::privacy,   SetupStep::summary,
};

// What the guide sets up: dictation first, then the help with writing.
enum class SetupStepPart {
    dictation,
    writingHelp,
};

inline constexpr std::array<SetupStepPart, 2> allSetupStepParts {
    SetupStepPart::dictation,
    SetupStepPart::writingHelp,
};

QString toRaw(SetupStep step);
template <>
std::optional<SetupStep> fromRaw<SetupStep>(const QString& raw);
// "Dictation" and "Writing help", which are also the parts' headings.
QString toRaw(SetupStepPart part);
template <>
std::optional<SetupStepPart> fromRaw<SetupStepPart>(const QString& raw);

namespace SetupSteps {

QString title(SetupStep step);
SetupStepPart part(SetupStep step);

}
