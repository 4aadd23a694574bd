#pragma once

#include "Models/LocalLLMGenerationSettings.h"
#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// The user's speed choice for rewriting; each mode stands for a set of generation limits.
enum class LocalLLMRefinementMode {
    fast,
    standard,
};

inline constexpr std::array<LocalLLMRefinementMode, 2> allLocalLLMRefinementModes {
    LocalLLMRefinementMode::fast,
    LocalLLMRefinementMode::standard,
};

QString toRaw(LocalLLMRefinementMode mode);
template <>
std::optional<LocalLLMRefinementMode> fromRaw<LocalLLMRefinementMode>(const QString& raw);

QString displayName(LocalLLMRefinementMode mode);
// Shown for local servers and cloud services.
QString detail(LocalLLMRefinementMode mode);
// Shown for agent tools, whose reasoning is set by the tool's own options.
QString agentHarnessDetail(LocalLLMRefinementMode mode);
LocalLLMGenerationSettings generationSettings(LocalLLMRefinementMode mode);

// A single string, the raw value; an unknown raw value fails the enclosing record.
void to_json(Json::json& j, LocalLLMRefinementMode mode);
void from_json(const Json::json& j, LocalLLMRefinementMode& mode);
