// Which messages may be learned, by which model, with how much of their surroundings, and
// whether their style may be measured: pure functions of the message and the settings.

#include "Services/Knowledge/KnowledgeLearningService.h"

#include "Models/LLMProvider.h"

namespace {

using State = KnowledgeLearningService::State;

// A typed message's site and app, by the companion's rules.
bool followsTyped(const WrittenMessage& message, const State& state)
{
    const WritingFollowPolicy policy = state.companion.policy(state.writingContext);
    if (policy.excludesHost(message.site)) {
        return false;
    }
    return !message.bundleIdentifier || !policy.excludesApp(message.bundleIdentifier);
}

bool hasSurroundings(const WrittenMessage& message)
{
    return !message.context.isEmpty() || message.windowTitle || !message.recipients.to.isEmpty()
        || !message.recipients.copied.isEmpty();
}

}

std::optional<LLMPostProcessingConfiguration> KnowledgeLearningService::configuration(KnowledgeSource source,
                                                                                      const State& state)
{
    if (source == KnowledgeSource::typed) {
        if (!state.companion.learnsFromWriting) {
            return std::nullopt;
        }
        return state.companion.configuration(state.rewriting, LocalLLMRefinementMode::standard);
    }
    if (isCloud(state.rewriting.provider) && !state.rewriting.isCloudConnectionVerified) {
        return std::nullopt;
    }
    // Nothing also without the knowledge permission for a cloud model.
    return state.learning.knowledgeConfiguration(state.rewriting);
}

bool KnowledgeLearningService::accepts(const WrittenMessage& message, const State& state)
{
    if (!configuration(message.source, state)) {
        return false;
    }
    if (message.source == KnowledgeSource::dictated) {
        return !state.writingContext.excludes(message.bundleIdentifier);
    }
    return followsTyped(message, state);
}

WrittenMessage KnowledgeLearningService::permitted(const WrittenMessage& message, const State& state)
{
    if (message.source == KnowledgeSource::typed || !hasSurroundings(message)) {
        return message;
    }
    if (state.learning.allowsContextLearning(state.rewriting, state.writingContext)
        && !state.writingContext.excludes(message.bundleIdentifier)) {
        return message;
    }
    WrittenMessage blanked = message;
    blanked.context.clear();
    blanked.windowTitle.reset();
    blanked.recipients = MessageRecipients {};
    return blanked;
}

bool KnowledgeLearningService::measures(const WrittenMessage& message, const State& state)
{
    if (message.source == KnowledgeSource::dictated) {
        return state.learning.isEnabled(state.rewriting) && !state.writingContext.excludes(message.bundleIdentifier);
    }
    return state.companion.learnsFromWriting && followsTyped(message, state);
}
