#pragma once

#include "Models/LocalLLMModel.h"
#include "Services/AgentHarness/AgentHarnessACPConfigOption.h"
#include "Services/AgentHarness/AgentHarnessJSON.h"
#include "Services/AgentHarness/AgentHarnessReply.h"
#include "Services/LLMPostProcessingError.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class AgentHarnessACPError;

// Reading and answering protocol messages of a session; nothing is kept between calls, and
// malformed members count as absent.
namespace AgentHarnessACP {

// The reasoning levels that think least, the most preferred first.
extern const QStringList fastReasoningLevels;

// The options in the "configOptions" member of a new session or a changed option.
std::vector<ConfigOption> configOptions(const std::optional<AgentHarnessJSON>& json);
// The models a new session offers: its "model" option when it has one, else its model list.
std::vector<LocalLLMModel> models(const AgentHarnessJSON& sessionResult);
// The first of fastReasoningLevels among the values.
std::optional<QString> fastestReasoning(const QStringList& values);
// The result of the answer to a permission request: allowed once for a tool of an allowed kind,
// rejected once otherwise, cancelled when the agent offers no such option.
AgentHarnessJSON permissionOutcome(const std::optional<AgentHarnessJSON>& params, const QSet<QString>& allowedKinds);
// The cleaned reply of a finished turn; throws for a refused or cancelled turn and an empty reply.
AgentHarnessReply reply(const QString& text, const std::optional<QString>& stopReason);
// The failure the user sees for a protocol failure: -32000 (authentication required) means
// signing in, whatever its message; a closed server and any other remote error are sorted by
// their text. incompatible is harnessUnsupported, for callers that do not fall back.
LLMPostProcessingError failure(const AgentHarnessACPError& error);

}
