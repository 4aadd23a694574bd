#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LearningSettings.h"
#include "Models/WritingCompanionSettings.h"
#include "Models/WritingContextSettings.h"

class DefaultsStore;

// The four records of the language-model settings as they stand at one moment, for the services
// that read them at each call.
struct LanguageModelSettings {
    WritingCompanionSettings companion;
    LearningSettings learning;
    LLMPostProcessingConfiguration rewriting;
    WritingContextSettings writingContext;

    static LanguageModelSettings stored(DefaultsStore& defaults);
    // As the app holds them now: the registered source's, else the stored settings of the app's
    // defaults store. Main thread.
    static LanguageModelSettings current();

    bool operator==(const LanguageModelSettings&) const = default;
};
