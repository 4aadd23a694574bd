#include "Models/SetupPrivacy.h"

#include "Models/LLMPostProcessingConfiguration.h"

namespace {

struct PresetRow {
    const char* raw;
    SetupChoices::Reading reading;
    bool learnsFromDictation;
    bool learnsFromWriting;
};

// In the order of the enumeration, so a preset's row is found by its position.
constexpr std::array<PresetRow, allSetupPrivacies.size()> presetRows {{
    {"everything", SetupChoices::Reading::screenText, true, true},
    {"writingOnly", SetupChoices::Reading::fieldOnly, true, false},
    {"minimal", SetupChoices::Reading::fieldOnly, false, false},
}};

const PresetRow& rowOf(SetupPrivacy privacy)
{
    return presetRows[static_cast<std::size_t>(privacy)];
}

std::vector<SetupConsent> withdrawnBy(SetupPrivacy privacy)
{
    switch (privacy) {
    case SetupPrivacy::everything: return {};
    case SetupPrivacy::writingOnly: return {SetupConsent::nearbyText};
    case SetupPrivacy::minimal: return {SetupConsent::nearbyText, SetupConsent::notes};
    }
    return {};
}

}

QString toRaw(SetupPrivacy privacy)
{
    return QString::fromLatin1(rowOf(privacy).raw);
}

template <>
std::optional<SetupPrivacy> fromRaw<SetupPrivacy>(const QString& raw)
{
    return firstWithRaw<SetupPrivacy>(raw, allSetupPrivacies);
}

namespace SetupPrivacies {

SetupChoices::Reading reading(SetupPrivacy privacy)
{
    return rowOf(privacy).reading;
}

bool learnsFromDictation(SetupPrivacy privacy)
{
    return rowOf(privacy).learnsFromDictation;
}

bool learnsFromWriting(SetupPrivacy privacy)
{
    return rowOf(privacy).learnsFromWriting;
}

SetupChoices choices(SetupPrivacy privacy, SetupChoices::WritingMode writingMode)
{
    return SetupChoices {writingMode, reading(privacy), learnsFromDictation(privacy), learnsFromWriting(privacy)};
}

std::vector<SetupConsent> consents(SetupPrivacy privacy, const std::vector<SetupConsent>& missing)
{
    std::vector<SetupConsent> granted = missing;
    if (privacy == SetupPrivacy::minimal) {
        std::erase(granted, SetupConsent::notes);
    }
    return granted;
}

SetupSettings applied(SetupPrivacy privacy, const SetupSettings& settings, SetupChoices::WritingMode writingMode,
                      const LLMPostProcessingConfiguration& configuration)
{
    const SetupSettings answered = choices(privacy, writingMode).applied(settings, configuration);
    const SetupSettings withdrawn = SetupConsents::withdrawing(withdrawnBy(privacy), answered);
    return SetupConsents::granting(consents(privacy, SetupConsents::missing(withdrawn, configuration)), withdrawn,
                                   configuration);
}

std::optional<SetupPrivacy> matching(const SetupSettings& settings, const LLMPostProcessingConfiguration& configuration)
{
    const SetupChoices answers = SetupChoices::read(settings, configuration);
    const std::vector<SetupConsent> missing = SetupConsents::missing(settings, configuration);
    for (const SetupPrivacy privacy : allSetupPrivacies) {
        if (answers.reading != reading(privacy) || answers.learnsFromDictation != learnsFromDictation(privacy)
            || answers.learnsFromWriting != learnsFromWriting(privacy) || !consents(privacy, missing).empty()) {
            continue;
        }
        if (privacy == SetupPrivacy::minimal && isCloud(configuration.provider)
            && settings.learning.allowsKnowledge(configuration)) {
            continue;
        }
        return privacy;
    }
    return std::nullopt;
}

}
