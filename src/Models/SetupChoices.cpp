#include "Models/SetupChoices.h"

#include "Models/LLMPostProcessingConfiguration.h"

namespace {

constexpr std::array<const char*, allSetupWritingModes.size()> writingModeRaws {"dictationOnly", "draftsWhenAsked",
                                                                                "suggestionsAsYouType"};
constexpr std::array<const char*, allSetupReadings.size()> readingRaws {"fieldOnly", "nearbyText", "screenText"};

}

QString toRaw(SetupChoices::WritingMode mode)
{
    return QString::fromLatin1(writingModeRaws[static_cast<std::size_t>(mode)]);
}

template <>
std::optional<SetupChoices::WritingMode> fromRaw<SetupChoices::WritingMode>(const QString& raw)
{
    return firstWithRaw<SetupChoices::WritingMode>(raw, allSetupWritingModes);
}

QString toRaw(SetupChoices::Reading reading)
{
    return QString::fromLatin1(readingRaws[static_cast<std::size_t>(reading)]);
}

template <>
std::optional<SetupChoices::Reading> fromRaw<SetupChoices::Reading>(const QString& raw)
{
    return firstWithRaw<SetupChoices::Reading>(raw, allSetupReadings);
}

SetupChoices::WritingMode SetupChoices::writingModeOf(const WritingCompanionSettings& companion)
{
    if (!companion.suggests) {
        return WritingMode::dictationOnly;
    }
    return companion.suggestionTiming == WritingCompanionSettings::SuggestionTiming::onRequest
        ? WritingMode::draftsWhenAsked
        : WritingMode::suggestionsAsYouType;
}

SetupChoices SetupChoices::read(const SetupSettings& settings, const LLMPostProcessingConfiguration& configuration)
{
    SetupChoices choices;
    choices.writingMode = writingModeOf(settings.companion);
    if (!settings.writingContext.isEnabled) {
        choices.reading = Reading::fieldOnly;
    } else {
        choices.reading = settings.readsScreenText ? Reading::screenText : Reading::nearbyText;
    }
    choices.learnsFromDictation = settings.learning.isEnabled(configuration);
    choices.learnsFromWriting = settings.companion.learnsFromWriting;
    return choices;
}

SetupSettings SetupChoices::applied(const SetupSettings& settings,
                                    const LLMPostProcessingConfiguration& configuration) const
{
    const SetupChoices current = read(settings, configuration);
    SetupSettings result = settings;
    if (writingMode != current.writingMode) {
        result.companion.suggests = writingMode != WritingMode::dictationOnly;
        // Turning suggestions off keeps the timing, so turning them back on restores it.
        if (writingMode == WritingMode::draftsWhenAsked) {
            result.companion.suggestionTiming = WritingCompanionSettings::SuggestionTiming::onRequest;
        } else if (writingMode == WritingMode::suggestionsAsYouType) {
            result.companion.suggestionTiming = WritingCompanionSettings::SuggestionTiming::asYouType;
        }
    }
    if (learnsFromWriting != current.learnsFromWriting) {
        result.companion.learnsFromWriting = learnsFromWriting;
    }
    if (reading != current.reading) {
        result.readsScreenText = reading == Reading::screenText;
        result.writingContext.isEnabled = reading != Reading::fieldOnly;
    }
    if (learnsFromDictation != current.learnsFromDictation) {
        result.learning.choice = learnsFromDictation;
    }
    return result;
}
