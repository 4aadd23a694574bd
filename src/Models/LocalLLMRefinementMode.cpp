#include "Models/LocalLLMRefinementMode.h"

#include <cstddef>

namespace {

struct ModeFacts {
    const char* raw;
    const char* displayName;
    const char* detail;
    const char* agentHarnessDetail;
    int maximumContextTokens;
    int maximumOutputTokens;
    bool disablesReasoning;
    const char* keepAlive;
};

// In the order of the enumeration, so a mode's facts are found by its position.
constexpr std::array<ModeFacts, allLocalLLMRefinementModes.size()> facts {{
    {"fast", "Fast", "Answers sooner, with reasoning off where the model allows it.",
     "Uses the model's lowest reasoning setting, where the tool offers one.", 4096, 1024, true, "15m"},
    {"standard", "Standard", "Lets the model reason as usual, which takes longer.",
     "Uses the reasoning setting the tool would choose on its own.", 8192, 2048, false, "5m"},
}};

const ModeFacts& factsOf(LocalLLMRefinementMode mode)
{
    return facts[static_cast<std::size_t>(mode)];
}

}

QString toRaw(LocalLLMRefinementMode mode)
{
    return QString::fromLatin1(factsOf(mode).raw);
}

template <>
std::optional<LocalLLMRefinementMode> fromRaw<LocalLLMRefinementMode>(const QString& raw)
{
    return firstWithRaw<LocalLLMRefinementMode>(raw, allLocalLLMRefinementModes);
}

QString displayName(LocalLLMRefinementMode mode)
{
    return QString::fromUtf8(factsOf(mode).displayName);
}

QString detail(LocalLLMRefinementMode mode)
{
    return QString::fromUtf8(factsOf(mode).detail);
}

QString agentHarnessDetail(LocalLLMRefinementMode mode)
{
    return QString::fromUtf8(factsOf(mode).agentHarnessDetail);
}

LocalLLMGenerationSettings generationSettings(LocalLLMRefinementMode mode)
{
    const ModeFacts& mine = factsOf(mode);
    return {.maximumContextTokens = mine.maximumContextTokens,
            .maximumOutputTokens = mine.maximumOutputTokens,
            .disablesReasoning = mine.disablesReasoning,
            .keepAlive = QString::fromLatin1(mine.keepAlive),
            .temperature = 0.1,
            .allowsLookups = false};
}

void to_json(Json::json& j, LocalLLMRefinementMode mode)
{
    rawToJson(j, mode);
}

void from_json(const Json::json& j, LocalLLMRefinementMode& mode)
{
    rawFromJson(j, mode);
}
