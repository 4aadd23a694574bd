#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LearningSettings.h"

#include <QString>

// The sentences of the Overview tab's "Where Tarvik learns": what each source of learning does
// with the current settings, and where the text goes.
namespace KnowledgeSourcesText {

// Rewriting has a model and its provider is a cloud one.
bool rewritesInCloud(const LLMPostProcessingConfiguration& configuration);

// Learning from edits: off, or what it learns and where style guides are written.
// `destinationName` names where a learning model writes them.
QString edits(const LearningSettings& learning, const LLMPostProcessingConfiguration& configuration,
              const QString& destinationName);
// Whether learning from edits follows the default or the user's own choice, and why.
QString defaultChoice(const LearningSettings& learning, const LLMPostProcessingConfiguration& configuration);
// What happens to dictations: nothing, notes kept on this computer, or notes sent to the cloud
// provider once the user allows it.
QString dictation(const LearningSettings& learning, const LLMPostProcessingConfiguration& configuration);
// Whether the writing model keeps notes from typed messages.
QString typing(bool learnsFromWriting);

}
