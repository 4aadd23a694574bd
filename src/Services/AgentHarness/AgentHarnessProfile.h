#pragma once

#include "Models/LLMProvider.h"
#include "Models/LocalLLMModel.h"
#include "Services/AgentHarness/AgentHarnessACPLaunch.h"
#include "Services/AgentHarness/AgentHarnessCapabilities.h"
#include "Services/AgentHarness/AgentHarnessInvocation.h"
#include "Services/AgentHarness/AgentHarnessOutputFormat.h"
#include "Services/AgentHarness/AgentHarnessReply.h"
#include "Services/LLMPostProcessingError.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The per-tool rules of the agent tools, as pure functions; any thread may call them.
namespace AgentHarnessProfile {

// What goes to a tool.

// The guard every request carries between the instructions and the body.
extern const QString plainGuard;
// The guard of a request that may look things up on the web.
extern const QString lookupGuard;

// The body of a prompt: structured input as it stands, a dictation inside the wrapper that asks
// for it to be edited.
QString userMessage(const QString& input, bool inputIsStructured);
// The instructions, the guard and the body, each apart by a blank line.
QString acpPrompt(const QString& instructions, const QString& input, bool inputIsStructured, bool lookups);

// Whether this version of the tool can be limited to web lookups and nothing else.
bool narrowsToLookups(LLMProvider provider, const AgentHarnessCapabilities& capabilities);

// The command line, input and environment of one one-shot run. The whole prompt always goes on
// standard input: a command line is readable by every local account and has a length limit.
// Throws harnessUnsupported for a tool lacking a flag it needs (or any other provider) and for
// custom arguments that cannot be split, harnessModelUnavailable for a model that would read as
// an option.
AgentHarnessInvocation invocation(LLMProvider provider, const AgentHarnessCapabilities& capabilities,
                                  const QString& model, const QString& instructions, const QString& input,
                                  bool inputIsStructured, const QString& customArguments, bool lookups);

// The file names a tool is looked for under; none for the custom command and other providers.
QStringList executableNames(LLMProvider provider);

// What a probe runs a tool with: its help, where the tool is probed at all (the custom command
// and other providers never are); the help that lists its models; the list of its tool servers.
std::optional<QStringList> helpArguments(LLMProvider provider);
std::optional<QStringList> modelHelpArguments(LLMProvider provider);
std::optional<QStringList> toolServerArguments(LLMProvider provider);
// The command the user runs once in a terminal to sign in; none without an executable name.
std::optional<QString> signInCommand(LLMProvider provider);
// How to install a tool and sign in to it; for any other provider, how to choose the command.
QString installHint(LLMProvider provider);
// A warning that the tool may read files while it stays ready; only Factory Droid needs one,
// and only while it keeps a session ready or that is not known yet.
std::optional<QString> fileAccessWarning(LLMProvider provider, std::optional<bool> keepsSessionReady);

// A custom command's argument line split as a shell would, with single and double quotes and
// backslash escapes but nothing expanded. Nothing when a quote is left open or an escape
// pending; an empty or blank text gives no arguments.
std::optional<QStringList> splitArguments(const QString& text);

// Running a tool as a protocol server.

// The tool kinds allowed when web lookups are on.
extern const QSet<QString> lookupToolKinds;
// How to start the tool as a protocol server; none when it is not to run as one, and then it
// runs once per request.
std::optional<AgentHarnessACPLaunch> acpLaunch(LLMProvider provider, const AgentHarnessCapabilities& capabilities,
                                               bool lookups);
// Advice to update a tool whose version cannot stay ready; none when it can or for other tools.
std::optional<QString> updateNotice(LLMProvider provider, const AgentHarnessCapabilities& capabilities,
                                    const QString& executable);

// What comes back from a tool.

// The reply in a one-shot run's output; throws invalidResponse for output holding no reply and
// the tool's failure when it reports one. An empty answer is returned as it is.
AgentHarnessReply parseReply(const QByteArray& output, AgentHarnessOutputFormat format);
// Whether the output already holds a whole reply, so a lingering tool need not be waited for.
// Runs after every chunk of output: linear, with a cheap text test before any parsing.
bool isReplyComplete(const QByteArray& output, AgentHarnessOutputFormat format);
// The text without terminal escapes, a surrounding code fence and dictation tags.
QString cleanedReply(const QString& text);

// Sorts a tool's error text into model, sign-in and usage-limit failures; anything else is
// harnessFailed.
LLMPostProcessingError failure(const QString& diagnostics);
// A failure Copilot wrote into its text, if any.
std::optional<LLMPostProcessingError> copilotFailure(const QString& text);
QString removingCopilotUsageSummary(const QString& text);
QString removingCopilotNotices(const QString& text);

// The enabled tool servers in Codex's JSON server list, by name.
QStringList codexToolServers(const QByteArray& listOutput);

// The models to offer for a tool, from what its help lists.
std::vector<LocalLLMModel> suggestedModels(LLMProvider provider, const AgentHarnessCapabilities& capabilities);
std::vector<LocalLLMModel> droidModels(const QString& help);
std::vector<LocalLLMModel> copilotModelsFromHelp(const QString& help);
std::vector<LocalLLMModel> copilotModelsFromConfigHelp(const QString& configHelp);

}
