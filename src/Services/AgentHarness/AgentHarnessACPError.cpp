#include "Services/AgentHarness/AgentHarnessACPError.h"

AgentHarnessACPError::AgentHarnessACPError(Case errorCase, std::int64_t code, QString text)
    : case_(errorCase)
    , code_(code)
    , text_(std::move(text))
{
    switch (case_) {
    case Case::closed: description_ = "The agent connection closed."; break;
    case Case::remote: description_ = "The agent answered with error " + std::to_string(code_) + "."; break;
    case Case::timedOut: description_ = "The agent did not answer in time."; break;
    case Case::incompatible: description_ = "The agent speaks an incompatible protocol version."; break;
    }
}

AgentHarnessACPError AgentHarnessACPError::closed(QString diagnostics)
{
    return {Case::closed, 0, std::move(diagnostics)};
}

AgentHarnessACPError AgentHarnessACPError::remote(std::int64_t code, QString message)
{
    return {Case::remote, code, std::move(message)};
}

AgentHarnessACPError AgentHarnessACPError::timedOut()
{
    return {Case::timedOut, 0, {}};
}

AgentHarnessACPError AgentHarnessACPError::incompatible()
{
    return {Case::incompatible, 0, {}};
}
