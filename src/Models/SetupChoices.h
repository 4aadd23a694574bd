#pragma once

#include "Models/RawValue.h"
#include "Models/SetupSettings.h"

#include <array>

struct LLMPostProcessingConfiguration;

// The user-level answers the setup guide asks for, and the rules that turn stored settings into
// answers and answers back into settings.
struct SetupChoices {
    // How much writing help beyond dictation.
    enum class WritingMode {
        dictationOnly,
        draftsWhenAsked,
        suggestionsAsYouType,
    };

    // How much Tarvik reads around the field.
    enum class Reading {
        fieldOnly,
        nearbyText,
        screenText,
    };

    WritingMode writingMode = WritingMode::dictationOnly;
    Reading reading = Reading::fieldOnly;
    bool learnsFromDictation = false;
    bool learnsFromWriting = false;

    static WritingMode writingModeOf(const WritingCompanionSettings& companion);
    // The answers the stored settings amount to.
    static SetupChoices read(const SetupSettings& settings, const LLMPostProcessingConfiguration& configuration);

    // Changes only what belongs to answers that differ from the ones the settings amount to, so
    // an unchanged answer leaves its settings (and a learning setting that follows rewriting)
    // exactly as they were.
    SetupSettings applied(const SetupSettings& settings, const LLMPostProcessingConfiguration& configuration) const;

    bool operator==(const SetupChoices&) const = default;
};

inline constexpr std::array<SetupChoices::WritingMode, 3> allSetupWritingModes {
    SetupChoices::WritingMode::dictationOnly,
    SetupChoices::WritingMode::draftsWhenAsked,
    SetupChoices::WritingMode::suggestionsAsYouType,
};

inline constexpr std::array<SetupChoices::Reading, 3> allSetupReadings {
    SetupChoices::Reading::fieldOnly,
    SetupChoices::Reading::nearbyText,
    SetupChoices::Reading::screenText,
};

QString toRaw(SetupChoices::WritingMode mode);
template <>
std::optional<SetupChoices::WritingMode> fromRaw<SetupChoices::WritingMode>(const QString& raw);
QString toRaw(SetupChoices::Reading reading);
template <>
std::optional<SetupChoices::Reading> fromRaw<SetupChoices::Reading>(const QString& raw);
