#pragma once

#include "Models/AIModel.h"
#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LearningSettings.h"
#include "Models/WritingCompanionSettings.h"

#include <QString>
#include <vector>

// The one line under each tab card of the Models page, saying what that tab has chosen now.

// The name of the first model of `catalogue` with the selected variant, so a built-in model wins
// over a custom one of the same variant; downloaded or not.
QString speechTabSummary(const QString& selectedVariant, const std::vector<AIModel>& catalogue);
QString rewritingTabSummary(const LLMPostProcessingConfiguration& configuration);
// Style guides need rewriting on, so learning says so before anything else of its own.
QString learningTabSummary(const LLMPostProcessingConfiguration& configuration, const LearningSettings& learning);
// The companion calls its model whether or not dictations are rewritten.
QString writingTabSummary(const LLMPostProcessingConfiguration& configuration,
                          const WritingCompanionSettings& companion);
