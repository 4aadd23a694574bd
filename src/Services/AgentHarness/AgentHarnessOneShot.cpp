#include "Services/AgentHarness/AgentHarnessOneShot.h"

#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Utilities/Utf8Tail.h"

namespace AgentHarnessOneShot {

namespace {

using Error = LLMPostProcessingError;
}

bool supportsEarlyCompletion(AgentHarnessOutputFormat format)
{
    switch (format.kind) {
    case AgentHarnessOutputFormat::Kind::resultJSON:
    case AgentHarnessOutputFormat::Kind::codexEvents:
    case AgentHarnessOutputFormat::Kind::geminiJSON: return true;
    case AgentHarnessOutputFormat::Kind::copilotText:
    case AgentHarnessOutputFormat::Kind::plainText: return false;
    }
    return false;
}

QString diagnostics(const AgentHarnessProcessResult& result)
{
    return QString::fromUtf8(result.standardError) + QLatin1Char('\n')
        + decodedUtf8Tail(result.standardOutput, diagnosticOutputBytes);
}

LLMPostProcessingError failure(const AgentHarnessProcessResult& result)
{
    return AgentHarnessProfile::failure(diagnostics(result));
}

AgentHarnessReply reply(const AgentHarnessProcessResult& result, AgentHarnessOutputFormat format)
{
    std::optional<AgentHarnessReply> parsed;
    try {
        parsed = AgentHarnessProfile::parseReply(result.standardOutput, format);
    } catch (const Error& error) {
        if (error.errorCase() != Error::Case::invalidResponse) {
            throw;
        }
    }
    if (parsed && (!result.exitStatus || *result.exitStatus == 0)) {
        return *parsed;
    }
    const Error classified = failure(result);
    if (parsed || classified.errorCase() != Error::Case::harnessFailed) {
        throw classified;
    }
    throw Error(result.exitStatus == 0 ? Error::Case::invalidResponse : Error::Case::harnessFailed);
}

}
