#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/WritingContextSettings.h"
#include "Services/AgentHarness/AgentHarnessStatus.h"

#include <QString>
#include <QStringList>
#include <optional>

// The sentences of the Rewriting page, worked out from the settings they describe. Pure
// functions; any thread.
namespace RewritingPageText {

// Under the rewriting switch: why it is off, the connection being tested, or what it does.
QString statusText(const LLMPostProcessingConfiguration& configuration, bool isVerifying);
// The failure a cloud model's verification left, or none: no other connection sentence shows here.
std::optional<QString> verificationFailure(const std::optional<QString>& connectionMessage);
// What happens to the text near the cursor.
QString writingContextSummary(const WritingContextSettings& writingContext,
                              const LLMPostProcessingConfiguration& configuration);
// How an agent tool is run for each dictation, and who pays for it.
QString agentHarnessUsageText(LLMProvider provider, bool keepsSessionReady);

// The speed area shown while rewriting is on: whether the speed can be chosen, and the sentences
// under it, in order.
struct SpeedControls {
    bool showsPicker = false;
    QStringList notes;

    bool operator==(const SpeedControls&) const = default;
};
// `status`: the located agent tool's, none before one is located.
SpeedControls speedControls(const LLMPostProcessingConfiguration& configuration,
                            const std::optional<AgentHarnessStatus>& status);

// The model row's value and its button; `summary` names the model when there is one.
QString modelValue(const LLMPostProcessingConfiguration& configuration, const QString& summary);
QString modelAction(const LLMPostProcessingConfiguration& configuration);

}
