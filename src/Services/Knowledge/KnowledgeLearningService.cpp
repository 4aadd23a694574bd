// The service's collaborators and the inputs that fill and filter the queue; the schedule is in
// KnowledgeLearningSchedule.cpp, the run in KnowledgeLearningRun.cpp.

#include "Services/Knowledge/KnowledgeLearningService.h"

#include "Constants/AppSignals.h"
#include "Platform/Desktop/DesktopEntryName.h"
#include "Platform/Desktop/PowerProfiles.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/Companion/WrittenText.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/LLMPostProcessingService.h"
#include "Services/Learning/LearningStore.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>

namespace {

// Of the text before the caret, a dictation keeps this many characters for learning.
constexpr qsizetype beforeCursorLimit = 2000;

KnowledgeLearningService::Refine standardRefine()
{
    return [](LearningSample sample, RefinementGuidance guidance, std::stop_token cancellation) {
        return KnowledgeLearningService::refineWithService(std::move(sample), std::move(guidance),
                                                           std::move(cancellation));
    };
}

std::function<void()> standardForgetMeasured(const KnowledgeLearningService::Collaborators& collaborators)
{
    if (collaborators.forgetMeasured) {
        return collaborators.forgetMeasured;
    }
    // A measure of the caller's own is not to be forgotten in the app's store.
    if (collaborators.measure) {
        return [] {};
    }
    return [] { LearningStore::shared().forgetAllMeasured(); };
}

// The nearby text and the end of the text before the caret, each trimmed, the empty ones left out.
QString contextText(const std::optional<WritingContextSnapshot>& snapshot, bool hidesSecrets)
{
    if (!snapshot) {
        return {};
    }
    QString nearby = snapshot->nearbyText;
    QString before = snapshot->beforeCursor;
    if (hidesSecrets) {
        // Before the cut, so a secret that starts outside the kept end is hidden whole.
        nearby = WritingSuggestions::redactingSecrets(nearby);
        before = WritingSuggestions::redactingSecrets(before);
    }
    QStringList pieces;
    for (const QString& piece : {nearby, TextMetrics::lastGraphemes(before, beforeCursorLimit)}) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) {
            pieces << trimmed;
        }
    }
    return pieces.join(QLatin1Char('\n'));
}

}

KnowledgeLearningService::KnowledgeLearningService(KnowledgeStore& store, QObject* parent)
    : KnowledgeLearningService(store, Collaborators {}, parent)
{
}

KnowledgeLearningService::KnowledgeLearningService(KnowledgeStore& store, Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , store_(store)
    , complete_(collaborators.complete ? std::move(collaborators.complete)
                                       : LLMPostProcessingService::sharedCompletion())
    , refine_(collaborators.refine ? std::move(collaborators.refine) : standardRefine())
    , loadSamples_(collaborators.loadSamples ? std::move(collaborators.loadSamples)
                                             : [] { return LearningStore::shared().samples().samples; })
    , styleGuidance_(
          collaborators.styleGuidance
              ? std::move(collaborators.styleGuidance)
              : [](const LearningSample&
                       sample) { return LearningStore::shared().guidance(sample.scope, sample.transcript, {sample}); })
    , loadState_(collaborators.loadState ? std::move(collaborators.loadState) : &LanguageModelSettings::current)
    , isLowPower_(collaborators.isLowPower ? std::move(collaborators.isLowPower)
                                           : [] { return PowerProfiles().isLowPower(); })
    , measure_(collaborators.measure ? collaborators.measure
                                     : [](const MeasuredMessage& message) { LearningStore::shared().measure(message); })
    , forgetMeasured_(standardForgetMeasured(collaborators))
    , now_(collaborators.now ? std::move(collaborators.now) : [] { return QDateTime::currentDateTimeUtc(); })
    , scheduler_(collaborators.scheduler ? *collaborators.scheduler : Scheduler::standard())
{
    // Disconnected with the service, so a late notification never reaches it.
    connect(&AppSignals::shared(), &AppSignals::historyItemsRemoved, this,
            [this](const QSet<QUuid>& ids) { historyRemoved(ids); });
}

KnowledgeLearningService::~KnowledgeLearningService()
{
    // Each task notices at its next await and ends without touching the service.
    cancelTasks();
}

KnowledgeLearningService& KnowledgeLearningService::shared()
{
    static auto* service = new KnowledgeLearningService(KnowledgeStore::shared());
    return *service;
}

void KnowledgeLearningService::receive(const WrittenMessage& message, const std::optional<QString>& baseline,
                                       const std::optional<QString>& language, bool queues)
{
    const State state = loadState_();
    if (measures(message, state)) {
        const bool tookSuggestion =
            std::any_of(message.suggestions.begin(), message.suggestions.end(),
                        [](const SuggestionOutcome& outcome) { return !outcome.taken.isEmpty(); });
        measure_(MeasuredMessage {
            message.written,
            message.surface,
            StylePerson::main(message.recipients, WritingSuggestions::writerName(), store_.index()),
            baseline,
            !tookSuggestion,
            language,
            message.date,
        });
    }
    if (!queues || !accepts(message, state)) {
        return;
    }
    if (message.source == KnowledgeSource::typed) {
        recent_.push_back(message);
        keepNewest(recent_);
        scheduleRecentExpiry();
    }
    queue_.push_back(message);
    keepNewest(queue_);
    publishWaitingCount();
    scheduleRun();
}

void KnowledgeLearningService::dictated(const DictationRecord& record, const QString& finalText)
{
    QString text = finalText.trimmed();
    if (text.isEmpty()) {
        return;
    }
    // What a terminal shows may hold keys and passwords, as typed terminal messages may.
    const bool hidesSecrets = record.scope.surface == InterfaceSurface::terminal;
    if (hidesSecrets) {
        text = WritingSuggestions::redactingSecrets(text);
    }
    const std::optional<WritingContextSnapshot>& snapshot = record.context;

    WrittenMessage message;
    message.date = record.date;
    message.appName = record.applicationName ? *record.applicationName : appName(record.bundleIdentifier);
    message.surface = record.scope.surface;
    if (snapshot && !snapshot->windowTitle.trimmed().isEmpty()) {
        message.windowTitle = snapshot->windowTitle;
    }
    if (snapshot) {
        message.recipients = snapshot->recipients;
    }
    message.written = text;
    message.context = contextText(snapshot, hidesSecrets);
    message.bundleIdentifier = record.bundleIdentifier;
    message.source = KnowledgeSource::dictated;
    message.historyID = record.historyID;
    receive(message, record.pasted, record.scope.language, WrittenText::wordCount(text) > 2);
}

std::optional<QString> KnowledgeLearningService::installedAppName(const std::optional<QString>& bundleIdentifier)
{
    return bundleIdentifier ? DesktopEntryName::ofApp(*bundleIdentifier) : std::nullopt;
}

QString KnowledgeLearningService::appName(const std::optional<QString>& bundleIdentifier)
{
    return installedAppName(bundleIdentifier).value_or(QStringLiteral("An app"));
}

void KnowledgeLearningService::dictationStarted()
{
    isDictating_ = true;
    pendingRun_.reset();
    pendingCheck_.reset();
    cancelTasks();
    emit waitingChanged();
}

void KnowledgeLearningService::dictationEnded()
{
    if (!isDictating_) {
        return;
    }
    isDictating_ = false;
    scheduleRun();
    scheduleCheck();
    emit waitingChanged();
}

void KnowledgeLearningService::settingsChanged()
{
    const State state = loadState_();
    const auto rejected = [&state](const WrittenMessage& message) { return !accepts(message, state); };
    std::erase_if(queue_, rejected);
    std::erase_if(recent_, rejected);
    publishWaitingCount();
    if (queue_.empty()) {
        pendingRun_.reset();
    }
    if (checkTask_ && !canCheck(state)) {
        checkTask_->request_stop();
    }
    if (probationTask_ && !configuration(KnowledgeSource::typed, state)) {
        probationTask_->request_stop();
    }
    // A run in flight finds the change when it compares its settings at the end.
    scheduleRun();
    scheduleCheck();
}

void KnowledgeLearningService::keepNewest(std::vector<WrittenMessage>& list)
{
    if (qsizetype(list.size()) > maximumWaiting) {
        list.erase(list.begin(), list.end() - maximumWaiting);
    }
}

void KnowledgeLearningService::cancelTasks()
{
    // Each task ends at its next await and clears its own handle.
    for (const auto* task : {&learnTask_, &checkTask_, &consolidateTask_, &probationTask_}) {
        if (*task) {
            (*task)->request_stop();
        }
    }
}

void KnowledgeLearningService::publishWaitingCount()
{
    const int count = int(queue_.size());
    if (waitingCount_ != count) {
        waitingCount_ = count;
        emit waitingCountChanged();
    }
    emit waitingChanged();
}

void KnowledgeLearningService::setChecking(bool checking)
{
    if (isChecking_ != checking) {
        isChecking_ = checking;
        emit isCheckingChanged();
    }
}

void KnowledgeLearningService::setConsolidating(bool consolidating)
{
    if (isConsolidating_ != consolidating) {
        isConsolidating_ = consolidating;
        emit isConsolidatingChanged();
    }
}

void KnowledgeLearningService::setLearning(bool learning)
{
    if (isLearning_ != learning) {
        isLearning_ = learning;
        emit isLearningChanged();
    }
}
