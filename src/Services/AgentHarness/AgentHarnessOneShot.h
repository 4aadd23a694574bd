#pragma once

#include "Services/AgentHarness/AgentHarnessOutputFormat.h"
#include "Services/AgentHarness/AgentHarnessProcessResult.h"
#include "Services/AgentHarness/AgentHarnessReply.h"
#include "Services/LLMPostProcessingError.h"

#include <QString>

// How the outcome of a tool run once is read: its reply, or the failure the user sees. Pure
// functions; any thread may call them.
namespace AgentHarnessOneShot {

// Only the last bytes of standard output are searched for a reason: a tool prints its error
// last, after whatever it wrote before.
inline constexpr qsizetype diagnosticOutputBytes = 8192;

// Whether a run in this format can be seen to be complete before the tool exits: the JSON
// formats close their reply, plain text ends only with the tool.
bool supportsEarlyCompletion(AgentHarnessOutputFormat format);

// All of standard error, a line feed, then the last bytes of standard output. Invalid UTF-8
// becomes the replacement character, and a character cut by the tail gives one.
QString diagnostics(const AgentHarnessProcessResult& result);

// The class of a run that did not succeed, sorted by its diagnostics.
LLMPostProcessingError failure(const AgentHarnessProcessResult& result);

// The reply of a run that ended on its reply (no exit status) or exited 0. Otherwise throws:
// the class of the diagnostics for a reply with another status; for output holding no reply,
// a sign-in, model or usage-limit problem the diagnostics name, else invalidResponse after
// status 0 and harnessFailed after any other end; any other failure the output shows, as is.
AgentHarnessReply reply(const AgentHarnessProcessResult& result, AgentHarnessOutputFormat format);

}
