#include "Views/Screens/Rewriting/RewritingPageText.h"

namespace RewritingPageText {

namespace {

const QString failedTestLead = QStringLiteral("Connection test failed");
const QString usageCounts = QStringLiteral("Usage counts toward the plan or account it is signed in to.");

}

QString statusText(const LLMPostProcessingConfiguration& configuration, bool isVerifying)
{
    if (!configuration.hasRewritingModel()) {
        return QStringLiteral("Choose a model on the Models page to turn this on.");
    }
    if (isVerifying) {
        return QStringLiteral("Testing the connection to ") + displayName(configuration.provider) + QChar(0x2026);
    }
    if (configuration.isEnabled) {
        return QStringLiteral("Each dictation is rewritten with the instruction for the app you are writing in.");
    }
    return QStringLiteral("Dictations are pasted as they were transcribed.");
}

std::optional<QString> verificationFailure(const std::optional<QString>& connectionMessage)
{
    if (connectionMessage && connectionMessage->startsWith(failedTestLead)) {
        return connectionMessage;
    }
    return std::nullopt;
}

QString writingContextSummary(const WritingContextSettings& writingContext,
                              const LLMPostProcessingConfiguration& configuration)
{
    if (!writingContext.isEnabled) {
        return QStringLiteral("Not used");
    }
    if (!isCloud(configuration.provider)) {
        return QStringLiteral("Used on this computer");
    }
    const QString provider = displayName(configuration.provider);
    return writingContext.allowsCloudContext(configuration) ? QStringLiteral("Sent to ") + provider
                                                            : QStringLiteral("Not sent to ") + provider;
}

QString agentHarnessUsageText(LLMProvider provider, bool keepsSessionReady)
{
    const QString name = displayName(provider);
    if (keepsSessionReady) {
        return name
            + QStringLiteral(" starts when you begin dictating and stays ready for 10 minutes after the last rewrite. ")
            + usageCounts;
    }
    return QStringLiteral("Each dictation starts ") + name
        + QStringLiteral(" again, which adds a few seconds before pasting. ") + usageCounts;
}

SpeedControls speedControls(const LLMPostProcessingConfiguration& configuration,
                            const std::optional<AgentHarnessStatus>& status)
{
    const LocalLLMRefinementMode mode = configuration.refinementMode;
    if (isAgentHarness(configuration.provider)) {
        const bool keepsSessionReady = status && status->keepsSessionReady;
        SpeedControls controls {.showsPicker = keepsSessionReady, .notes = {}};
        if (keepsSessionReady) {
            controls.notes.append(agentHarnessDetail(mode));
        }
        controls.notes.append(agentHarnessUsageText(configuration.provider, keepsSessionReady));
        return controls;
    }
    if (!isCloud(configuration.provider)) {
        return {.showsPicker = true, .notes = {detail(mode)}};
    }
    return {.showsPicker = false,
            .notes = {QStringLiteral("Longer dictations take more time and may cost more with the provider.")}};
}

QString modelValue(const LLMPostProcessingConfiguration& configuration, const QString& summary)
{
    return configuration.hasRewritingModel() ? summary : QStringLiteral("Not set up");
}

QString modelAction(const LLMPostProcessingConfiguration& configuration)
{
    return configuration.hasRewritingModel() ? QStringLiteral("Change") : QStringLiteral("Choose a model");
}

}
