#include "Services/AgentHarness/AgentHarnessACPReplyCollector.h"

#include "Services/AgentHarness/AgentHarnessACP.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"

#include <ranges>

namespace AgentHarnessACP {

namespace {

using Error = LLMPostProcessingError;

bool isNoResponse(const std::optional<Error>& failure)
{
    return failure && failure->errorCase() == Error::Case::harnessNoResponse;
}

}

ReplyCollector::ReplyCollector(QStringList ignoredNoticePrefixes, std::optional<QString> retryNoticePrefix,
                               bool reportsCopilotErrors)
    : ignoredNoticePrefixes_(std::move(ignoredNoticePrefixes))
    , retryNoticePrefix_(std::move(retryNoticePrefix))
    , reportsCopilotErrors_(reportsCopilotErrors)
{
}

void ReplyCollector::receive(const AgentHarnessJSON& update)
{
    const auto kind = update["sessionUpdate"];
    const auto content = update["content"];
    const auto type = content ? (*content)["type"] : std::nullopt;
    const auto text = content ? (*content)["text"] : std::nullopt;
    if (!kind || kind->stringValue() != QStringLiteral("agent_message_chunk") || !type
        || type->stringValue() != QStringLiteral("text") || !text || !text->stringValue()) {
        return;
    }
    const std::lock_guard guard(lock_);
    receiveChunk(*text->stringValue());
}

void ReplyCollector::receiveChunk(const QString& chunk)
{
    if (retryNoticePrefix_ && chunk.startsWith(*retryNoticePrefix_)
        && chunk.trimmed().toLower().endsWith(QLatin1String("retrying..."))) {
        collected_.clear();
        hasReplyText_ = false;
        failure_.reset();
        return;
    }
    if (reportsCopilotErrors_) {
        if (auto found = AgentHarnessProfile::copilotFailure(chunk)) {
            if (!failure_ || isNoResponse(failure_)) {
                failure_ = std::move(found);
            }
            return;
        }
    }
    if (!hasReplyText_ && std::ranges::any_of(ignoredNoticePrefixes_, [&](const QString& prefix) {
            return chunk.startsWith(prefix);
        })) {
        return;
    }
    collected_.append(chunk);
    hasReplyText_ = hasReplyText_ || !chunk.trimmed().isEmpty();
}

AgentHarnessReply ReplyCollector::reply(const std::optional<QString>& stopReason)
{
    const std::lock_guard guard(lock_);
    if (stopReason == QLatin1String("cancelled") || stopReason == QLatin1String("refusal")) {
        return AgentHarnessACP::reply(collected_, stopReason);
    }
    if (failure_ && !isNoResponse(failure_)) {
        throw *failure_;
    }
    if (reportsCopilotErrors_) {
        if (auto found = AgentHarnessProfile::copilotFailure(collected_)) {
            throw *found;
        }
    }
    if (failure_) {
        throw *failure_;
    }
    return AgentHarnessACP::reply(collected_, stopReason);
}

}
