#pragma once

#include "Services/AgentHarness/AgentHarnessCapabilities.h"

#include <QFile>
#include <QString>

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
