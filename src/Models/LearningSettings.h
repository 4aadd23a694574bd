#pragma once

#include "Models/LocalLLMRefinementMode.h"
#include "Models/WritingContextSettings.h"
#include "Utilities/Json.h"

#include <QString>
#include <optional>

class DefaultsStore;
struct LLMPostProcessingConfiguration;

// The user's choices about learning: whether Tarvik learns from edits to its dictations, whether
// learning may use a language model and which, and the destinations allowed to receive text for
// learning. Every permission question of the learners is answered here, as a pure function of
// these settings and the rewriting configuration passed in (which is never changed).
struct LearningSettings {
    using CloudGrant = WritingContextSettings::CloudGrant;

    static constexpr const char* storageKey = "learningSettings";

    // The explicit answer to learning from edits; none follows rewriting.
    std::optional<bool> choice;
    // Style guides may be written by a language model; corrections and spellings are learned
    // on this computer either way.
    bool usesModel = true;
    std::optional<QString> learningModel; // on the rewriting connection; blank counts as none
    LocalLLMRefinementMode learningReasoning = LocalLLMRefinementMode::standard;
    std::optional<CloudGrant> contextGrant; // text read around the cursor, for learning
    std::optional<CloudGrant> knowledgeGrant; // knowledge notes, and style material when permission is needed
    // Style learning with a cloud model needs the knowledge permission. A stored record without
    // the key predates the question and reads false.
    bool styleNeedsPermission = true;

    // The stored settings. With nothing stored, new settings are stored and returned, needing
    // permission for style learning unless onboarding was already finished. Unreadable bytes give
    // new settings for this read only and stay stored.
    static LearningSettings load(DefaultsStore& defaults);
    void save(DefaultsStore& defaults) const;

    // Whether learning from edits is on, by the stored settings and rewriting configuration.
    static bool isEnabled(DefaultsStore& defaults);
    bool isEnabled(const LLMPostProcessingConfiguration& configuration) const;

    std::optional<QString> trimmedLearningModel() const;

    // The configuration for style guides; nothing when learning may not use a model.
    std::optional<LLMPostProcessingConfiguration>
    learningConfiguration(const LLMPostProcessingConfiguration& configuration) const;
    // The configuration for knowledge learning; nothing when notes may not go to it.
    std::optional<LLMPostProcessingConfiguration>
    knowledgeConfiguration(const LLMPostProcessingConfiguration& configuration) const;
    bool allowsKnowledge(const LLMPostProcessingConfiguration& configuration) const;
    bool allowsStyleLearning(const LLMPostProcessingConfiguration& configuration) const;
    // Even a local learning model needs a recorded grant for text read around the cursor.
    bool allowsContextLearning(const LLMPostProcessingConfiguration& configuration,
                               const WritingContextSettings& writingContext) const;

    bool operator==(const LearningSettings&) const = default;
};

// "choice", "learningModel" and the grants are written only when present.
void to_json(Json::json& j, const LearningSettings& settings);
// Missing keys take their defaults; a key of the wrong type, or a grant without its provider or
// endpoint or with an unknown provider, fails the whole value.
void from_json(const Json::json& j, LearningSettings& settings);
