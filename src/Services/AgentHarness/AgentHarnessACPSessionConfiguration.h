#pragma once

#include "Services/AgentHarness/AgentHarnessACPConfigOption.h"
#include "Services/AgentHarness/AgentHarnessACPConnection.h"
#include "Services/AgentHarness/AgentHarnessACPLaunch.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

// Brings a newly opened session to what a request wants, changing only what differs from the
// agent's own choice, each change against the options the one before left.
//
//     AgentHarnessACPSessionConfiguration configuration(connection, sessionId, options, stopToken);
//     co_await configuration.apply(launch.preferredMode, model, minimizesReasoning);
class AgentHarnessACPSessionConfiguration {
public:
    AgentHarnessACPSessionConfiguration(std::shared_ptr<AgentHarnessACPConnection> connection, QString sessionId,
                                        std::vector<AgentHarnessACP::ConfigOption> options, std::stop_token stopToken);

    // The mode, then the model (an empty one keeps the agent's), then the fastest reasoning
    // level. Throws the mode's failure as it came; a model the agent refuses as
    // LLMPostProcessingError::harnessModelUnavailable, unless the agent reported an internal
    // error (-32000) or did not answer, which come as they are. A refused reasoning level
    // leaves the agent's own.
    QCoro::Task<> apply(std::optional<QString> preferredMode, QString model, bool minimizesReasoning);

private:
    QCoro::Task<> applyMode(QString preferredMode);
    QCoro::Task<> applyModel(QString model);
    QCoro::Task<> changeModel(QString model);
    QCoro::Task<> applyReasoning();
    // An answer that lists the options again replaces them.
    QCoro::Task<> select(QString optionID, QString value);
    QCoro::Task<AgentHarnessJSON> send(QString method, AgentHarnessJSON params);
    // The first option of the category, while no later change replaced the options.
    const AgentHarnessACP::ConfigOption* option(const QString& category) const;

    const std::shared_ptr<AgentHarnessACPConnection> connection_;
    const QString sessionId_;
    std::vector<AgentHarnessACP::ConfigOption> options_;
    const std::stop_token stopToken_;
};
