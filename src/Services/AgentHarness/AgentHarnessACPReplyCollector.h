#pragma once

#include "Services/AgentHarness/AgentHarnessJSON.h"
#include "Services/AgentHarness/AgentHarnessReply.h"
#include "Services/LLMPostProcessingError.h"

#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

namespace AgentHarnessACP {

// Collects the streamed text of one prompt's reply, dropping the tool's notices and starting
// again after a retry notice. Fed by the connection and read by the pool.
class ReplyCollector {
public:
    ReplyCollector(QStringList ignoredNoticePrefixes, std::optional<QString> retryNoticePrefix,
                   bool reportsCopilotErrors);

    // One "session/update" notification's update; anything but a text chunk of the agent's
    // message is ignored.
    void receive(const AgentHarnessJSON& update);
    // The reply once the prompt returned; throws the failure the tool reported or the turn's.
    AgentHarnessReply reply(const std::optional<QString>& stopReason);

private:
    void receiveChunk(const QString& chunk);

    std::mutex lock_;
    const QStringList ignoredNoticePrefixes_;
    const std::optional<QString> retryNoticePrefix_;
    const bool reportsCopilotErrors_;
    QString collected_;
    bool hasReplyText_ = false;
    std::optional<LLMPostProcessingError> failure_;
};

}
