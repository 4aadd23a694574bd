#pragma once

#include "Services/AgentHarness/AgentHarnessCapabilities.h"
#include "Services/AgentHarness/AgentHarnessReply.h"
#include "Services/LLMPostProcessingError.h"

#include <QFile>
#include <QString>
#include <variant>

// The small help texts and outputs of agent tools kept under tests/fixtures/agent-harness.
inline QByteArray agentHarnessFixture(const QString& name)
{
    QFile file(QStringLiteral(TARVIK_TEST_FIXTURES "/agent-harness/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

inline AgentHarnessCapabilities capabilitiesFromHelp(const QString& name, QStringList toolServers = {})
{
    AgentHarnessCapabilities capabilities;
    capabilities.helpText = QString::fromUtf8(agentHarnessFixture(name));
    capabilities.toolServers = std::move(toolServers);
    return capabilities;
}

// The reply the call gives, or the case of the failure it throws.
template <typename Call>
std::variant<AgentHarnessReply, LLMPostProcessingError::Case> replyOrFailure(Call call)
{
    try {
        return call();
    } catch (const LLMPostProcessingError& error) {
        return error.errorCase();
    }
}
