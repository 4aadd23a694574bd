#include "Models/SetupStep.h"

namespace {

struct StepFacts {
    const char* raw;
    const char* title;
    SetupStepPart part;
};

constexpr std::array<StepFacts, allSetupSteps.size()> stepFacts {{
    {"welcome", "Welcome", SetupStepPart::dictation},
    {"permissions", "Permissions", SetupStepPart::dictation},
    {"languages", "Languages", SetupStepPart::dictation},
    {"keys", "Keys", SetupStepPart::dictation},
    {"tryIt", "Try it", SetupStepPart::dictation},
    {"writing", "How Tarvik helps", SetupStepPart::writingHelp},
    {"model", "Model", SetupStepPart::writingHelp},
    {"privacy", "What Tarvik may use", SetupStepPart::writingHelp},
    {"summary", "Summary", SetupStepPart::writingHelp},
}};

constexpr std::array<const char*, allSetupStepParts.size()> partRaws {"Dictation", "Writing help"};

const StepFacts& factsOf(SetupStep step)
{
    return stepFacts[static_cast<std::size_t>(step)];
}

}

QString toRaw(SetupStep step)
{
    return QString::fromLatin1(factsOf(step).raw);
}

template <>
std::optional<SetupStep> fromRaw<SetupStep>(const QString& raw)
{
    return firstWithRaw<SetupStep>(raw, allSetupSteps);
}

QString toRaw(SetupStepPart part)
{
    return QString::fromLatin1(partRaws[static_cast<std::size_t>(part)]);
}

template <>
std::optional<SetupStepPart> fromRaw<SetupStepPart>(const QString& raw)
{
    return firstWithRaw<SetupStepPart>(raw, allSetupStepParts);
}

namespace SetupSteps {

QString title(SetupStep step)
{
    return QString::fromLatin1(factsOf(step).title);
}

SetupStepPart part(SetupStep step)
{
    return factsOf(step).part;
}

}
