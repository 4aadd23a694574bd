// When the queue is due, how messages age out, why learning waits, and what removal and
// forgetting do to waiting and running work.

#include "Services/Knowledge/KnowledgeLearningService.h"

#include "Models/LLMProvider.h"
#include "Services/Knowledge/EvidenceCause.h"
#include "Services/Knowledge/KnowledgeStore.h"

#include <QPointer>
#include <algorithm>

namespace {

// A run is due this long after the first fresh message, or this long after the last once three
// are waiting or one tells of a suggestion that missed.
constexpr double learningDelay = 2700;
constexpr double earlyDelay = 300;
constexpr qsizetype earlyCount = 3;
// Added to every timer, so it fires when the queue is due and not a moment before.
constexpr double timerMargin = 1;

double age(const WrittenMessage& message, const QDateTime& at)
{
    return double(message.date.msecsTo(at)) / 1000;
}

void removeOlder(std::vector<WrittenMessage>& list, const QDateTime& at)
{
    std::erase_if(list, [&at](const WrittenMessage& message) {
        return age(message, at) > KnowledgeLearningService::messageLifetime;
    });
}

}

std::optional<double> KnowledgeLearningService::delayUntilDue(const std::vector<WrittenMessage>& messages,
                                                              const QDateTime& now)
{
    std::vector<const WrittenMessage*> fresh;
    for (const WrittenMessage& message : messages) {
        if (age(message, now) <= messageLifetime) {
            fresh.push_back(&message);
        }
    }
    if (fresh.empty()) {
        return std::nullopt;
    }
    double delay = learningDelay - age(*fresh.front(), now);
    if (qsizetype(fresh.size()) >= earlyCount
        || std::any_of(fresh.begin(), fresh.end(),
                       [](const WrittenMessage* message) { return bringsLearningForward(*message); })) {
        delay = std::min(delay, earlyDelay - age(*fresh.back(), now));
    }
    return std::max(delay, 0.0);
}

bool KnowledgeLearningService::bringsLearningForward(const WrittenMessage& message)
{
    const EvidenceCause cause = evidenceCauseOf(message);
    return cause == EvidenceCause::suggestionChanged || cause == EvidenceCause::turnedDown
        || cause == EvidenceCause::draftNotUsed;
}

void KnowledgeLearningService::scheduleRun()
{
    expire(now_());
    if (learnTask_ || isDictating_) {
        // The run's end, or the dictation's, schedules again.
        return;
    }
    const std::optional<double> delay = delayUntilDue(queue_, now_());
    if (!delay) {
        return;
    }
    armRun(*delay + timerMargin);
}

void KnowledgeLearningService::expire(const QDateTime& date)
{
    removeOlder(queue_, date);
    removeOlder(recent_, date);
    publishWaitingCount();
}

void KnowledgeLearningService::scheduleRecentExpiry()
{
    recentExpiry_.reset();
    if (recent_.empty()) {
        return;
    }
    const auto oldest = std::min_element(recent_.begin(), recent_.end(),
                                         [](const auto& left, const auto& right) { return left.date < right.date; });
    const double delay = std::max(messageLifetime - age(*oldest, now_()), 0.0) + timerMargin;
    recentExpiry_ = scheduler_.after(delay, [self = QPointer(this)] {
        if (!self) {
            return;
        }
        self->recentExpiry_.reset();
        std::erase_if(self->recent_,
                      [&self](const WrittenMessage& message) { return age(message, self->now_()) > messageLifetime; });
        self->scheduleRecentExpiry();
    });
}

std::optional<QString> KnowledgeLearningService::learningPause() const
{
    if (isDictating_) {
        return QStringLiteral("Learning waits until you finish dictating.");
    }
    if (checkTask_ || consolidateTask_ || probationTask_) {
        return QStringLiteral("Learning waits for the current note check to finish.");
    }
    if (queue_.empty()) {
        return std::nullopt;
    }
    // The first waiting message decides which model would learn next.
    const std::optional<LLMPostProcessingConfiguration> next = configuration(queue_.front().source, loadState_());
    if (next && !isCloud(next->provider) && isLowPower_()) {
        return QStringLiteral("Learning waits while power saver mode is on.");
    }
    return std::nullopt;
}

void KnowledgeLearningService::dropWaitingMessages()
{
    ++queueGeneration_;
    queue_.clear();
    recent_.clear();
    publishWaitingCount();
    pendingRun_.reset();
}

void KnowledgeLearningService::historyRemoved(const QSet<QUuid>& ids)
{
    std::erase_if(queue_, [&ids](const WrittenMessage& message) {
        return message.historyID && ids.contains(*message.historyID);
    });
    publishWaitingCount();
    if (queue_.empty()) {
        pendingRun_.reset();
    }
    if (learnTask_) {
        removedDuringRun_.unite(ids);
    }
    if (checkTask_ && ids.intersects(checkingHistoryIDs_)) {
        checkTask_->request_stop();
    }
}

void KnowledgeLearningService::forgetEverything()
{
    cancelTasks();
    dropWaitingMessages();
    store_.removeAll();
    forgetMeasured_();
}
