#include "Services/AgentHarness/AgentHarnessACPSessionConfiguration.h"

#include "Services/AgentHarness/AgentHarnessACP.h"
#include "Services/AgentHarness/AgentHarnessACPError.h"
#include "Services/LLMPostProcessingError.h"
#include "Utilities/CancellationError.h"

#include <algorithm>

namespace {

using AgentHarnessACP::ConfigOption;

constexpr double configurationTimeout = 15;
// What agents answer for a failure of their own rather than a model they do not offer.
constexpr std::int64_t internalErrorCode = -32000;

}

AgentHarnessACPSessionConfiguration::AgentHarnessACPSessionConfiguration(
    std::shared_ptr<AgentHarnessACPConnection> connection, QString sessionId, std::vector<ConfigOption> options,
    std::stop_token stopToken)
    : connection_(std::move(connection))
    , sessionId_(std::move(sessionId))
    , options_(std::move(options))
    , stopToken_(std::move(stopToken))
{
}

QCoro::Task<> AgentHarnessACPSessionConfiguration::apply(std::optional<QString> preferredMode, QString model,
                                                         bool minimizesReasoning)
{
    if (preferredMode) {
        auto changing = applyMode(*preferredMode);
        co_await std::move(changing);
    }
    model = model.trimmed();
    if (!model.isEmpty()) {
        auto changing = applyModel(model);
        co_await std::move(changing);
    }
    if (minimizesReasoning) {
        auto changing = applyReasoning();
        co_await std::move(changing);
    }
}

QCoro::Task<> AgentHarnessACPSessionConfiguration::applyMode(QString preferredMode)
{
    // Modes are only ever chosen among those the agent lists.
    const ConfigOption* mode = option(QStringLiteral("mode"));
    if (mode && mode->currentValue != preferredMode && mode->values().contains(preferredMode)) {
        auto selecting = select(mode->id, preferredMode);
        co_await std::move(selecting);
    }
}

QCoro::Task<> AgentHarnessACPSessionConfiguration::applyModel(QString model)
{
    try {
        auto changing = changeModel(model);
        co_await std::move(changing);
    } catch (const AgentHarnessACPError& error) {
        if (error.errorCase() == AgentHarnessACPError::Case::remote && error.code() != internalErrorCode) {
            throw LLMPostProcessingError(LLMPostProcessingError::Case::harnessModelUnavailable);
        }
        throw;
    }
}

QCoro::Task<> AgentHarnessACPSessionConfiguration::changeModel(QString model)
{
    // The model is the user's own text, so it is sent even when the option does not list it.
    if (const ConfigOption* current = option(QStringLiteral("model"))) {
        if (current->currentValue != model) {
            auto selecting = select(current->id, model);
            co_await std::move(selecting);
        }
        co_return;
    }
    auto setting = send(QStringLiteral("session/set_model"),
                        AgentHarnessJSON::object({{"sessionId", sessionId_}, {"modelId", model}}));
    co_await std::move(setting);
}

QCoro::Task<> AgentHarnessACPSessionConfiguration::applyReasoning()
{
    const ConfigOption* level = option(QStringLiteral("thought_level"));
    const std::optional<QString> fastest = level ? AgentHarnessACP::fastestReasoning(level->values()) : std::nullopt;
    if (!fastest || level->currentValue == *fastest) {
        co_return;
    }
    try {
        auto selecting = select(level->id, *fastest);
        co_await std::move(selecting);
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        // The agent's own level only makes the reply slower.
    }
}

QCoro::Task<> AgentHarnessACPSessionConfiguration::select(QString optionID, QString value)
{
    auto selecting =
        send(QStringLiteral("session/set_config_option"),
             AgentHarnessJSON::object({{"sessionId", sessionId_}, {"configId", optionID}, {"value", value}}));
    const AgentHarnessJSON result = co_await std::move(selecting);
    if (const auto listed = result["configOptions"]; listed && listed->kind() == AgentHarnessJSON::Kind::array) {
        options_ = AgentHarnessACP::configOptions(listed);
    }
}

QCoro::Task<AgentHarnessJSON> AgentHarnessACPSessionConfiguration::send(QString method, AgentHarnessJSON params)
{
    auto requesting = connection_->request(method, params, configurationTimeout, stopToken_);
    co_return co_await std::move(requesting);
}

const ConfigOption* AgentHarnessACPSessionConfiguration::option(const QString& category) const
{
    const auto found = std::ranges::find(options_, std::optional(category), &ConfigOption::category);
    return found != options_.end() ? &*found : nullptr;
}
