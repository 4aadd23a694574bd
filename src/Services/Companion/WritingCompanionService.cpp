#include "Services/Companion/WritingCompanionService.h"

#include "Constants/ShortcutNames.h"
#include "Platform/X11/FrontApplication.h"
#include "Services/Companion/CompanionKnowledge.h"
#include "Services/Companion/DraftShortcutRegistrar.h"
#include "Services/Companion/SuggestionDisplay.h"
#include "Services/Companion/SuggestionTally.h"
#include "Services/Companion/WritingNoticeDisplay.h"
#include "Services/Fields/WebAppAccessibility.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/LLMPostProcessingService.h"
#include "Services/Learning/InputActivity.h"

#include <QApplication>
#include <chrono>

namespace {

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::optional<QString> frontAppIdentity()
{
    const std::optional<FrontApplication::App> front = FrontApplication::shared().current();
    return front ? front->bundleIdentifier : std::nullopt;
}

void prepareWebApp()
{
    const std::optional<FrontApplication::App> front = FrontApplication::shared().current();
    WebAppAccessibility::shared().prepare(front ? std::optional(front->processIdentifier) : std::nullopt,
                                          front ? front->bundleIdentifier : std::nullopt);
}

std::optional<quint64> sharedInputRevision()
{
    if (const auto* activity = InputActivity::shared()) {
        return activity->currentRevision();
    }
    return std::nullopt;
}

}

WritingCompanionService::WritingCompanionService(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , store_(collaborators.store ? *collaborators.store : KnowledgeStore::shared())
    , tally_(collaborators.tally ? *collaborators.tally : SuggestionTally::shared())
    , knowledge_(collaborators.knowledge)
    , display_(collaborators.display)
    , notices_(collaborators.notices)
    , shortcuts_(collaborators.shortcuts)
    , complete_(collaborators.complete ? std::move(collaborators.complete)
                                       : LLMPostProcessingService::sharedCompletion())
    , style_(std::move(collaborators.style))
    , loadState_(collaborators.loadState ? std::move(collaborators.loadState) : &LanguageModelSettings::current)
    , now_(collaborators.now ? std::move(collaborators.now) : &QDateTime::currentDateTime)
    , monotonic_(collaborators.monotonic ? std::move(collaborators.monotonic) : &steadySeconds)
    , scheduler_(collaborators.scheduler ? *collaborators.scheduler : Scheduler::standard())
    , screenAuthorizes_(collaborators.screenAuthorizes ? std::move(collaborators.screenAuthorizes)
                                                       : [](const std::optional<QUuid>&) { return false; })
    , inputRevision_(collaborators.inputRevision ? std::move(collaborators.inputRevision) : &sharedInputRevision)
    , writer_(collaborators.writer ? std::move(collaborators.writer) : &WritingSuggestions::writerName)
    , isWord_(collaborators.isWord ? std::move(collaborators.isWord) : &WritingSuggestions::isKnownWord)
    , insertText_(std::move(collaborators.insertText))
    , frontApp_(collaborators.frontApp ? std::move(collaborators.frontApp) : &frontAppIdentity)
    , beep_(collaborators.beep ? std::move(collaborators.beep) : &QApplication::beep)
    , prepareFrontApp_(collaborators.prepareFrontApp ? std::move(collaborators.prepareFrontApp) : &prepareWebApp)
{
    if (collaborators.makeObserver) {
        const QPointer<WritingCompanionService> self(this);
        observer_ = collaborators.makeObserver({
            .see =
                [self](const std::optional<WritingLook>& look) {
                    if (self) {
                        self->saw(look);
                    }
                },
            .finish =
                [self](const WrittenMessage& message) {
                    if (self) {
                        self->finished(message);
                    }
                },
            .cannotRead =
                [self](const NoDraft& noDraft) {
                    if (self) {
                        self->cannotRead(noDraft);
                    }
                },
            .reading =
                [self](const std::optional<QRectF>& caret, bool rewrites) {
                    if (self) {
                        self->readingField(caret, rewrites);
                    }
                },
        });
    }
}

WritingCompanionService::~WritingCompanionService()
{
    // The observer's callbacks hold the service weakly, and no request outlives its token.
    if (request_) {
        request_->request_stop();
    }
    for (const auto& entry : elsewhere_) {
        entry.task->request_stop();
    }
}

void WritingCompanionService::settingsChanged()
{
    const State state = loadState_();
    WritingFollowPolicy next = state.companion.policy(state.writingContext);
    if (state.companion.readiness(state.rewriting) != WritingCompanionSettings::Readiness::ready) {
        next.learns = false;
        next.suggests = false;
    }
    const bool exclusionsChanged =
        next.excludedApps != policy_.excludedApps || next.excludedSites != policy_.excludedSites;
    policy_ = next;
    showsProgressAtCursor_ = state.companion.showsProgressAtCursor;
    const bool wasAsYouType = suggestsAsYouType_;
    suggestsAsYouType_ = state.companion.suggestionTiming == WritingCompanionSettings::SuggestionTiming::asYouType;
    if (observer_) {
        observer_->update(policy_);
    }
    updateShortcut();
    if (!policy_.learns || exclusionsChanged) {
        outcomes_.clear();
    }
    if (knowledge_) {
        knowledge_->settingsChanged();
    }
    if (!policy_.suggests || (wasAsYouType && !suggestsAsYouType_)) {
        endSuggestions();
    }
}

void WritingCompanionService::updateShortcut()
{
    if (!shortcuts_) {
        return;
    }
    if (!isListeningForShortcut_) {
        isListeningForShortcut_ = true;
        shortcuts_->onKeyDown(QString::fromLatin1(ShortcutNames::writingDraft), [self = QPointer(this)] {
            if (self) {
                self->draftNow(true);
            }
        });
    }
    if (policy_.suggests) {
        shortcuts_->enable(QString::fromLatin1(ShortcutNames::writingDraft));
    } else {
        shortcuts_->disable(QString::fromLatin1(ShortcutNames::writingDraft));
    }
}

void WritingCompanionService::endSuggestions()
{
    screenSession_.reset();
    stopWaitingForDraft();
    auto elsewhere = std::exchange(elsewhere_, {});
    for (const auto& entry : elsewhere) {
        entry.task->request_stop();
    }
    updatePin();
    cancelRequest();
    // A cancelled request set aside never reports its end.
    setDrafting(false);
    requested_.reset();
    close(false);
    setHeld({});
}

void WritingCompanionService::stopWaitingForDraft()
{
    draftWanted_.reset();
    draftFieldFound_ = false;
    unreadable_.reset();
    if (showsEarlyProgress_) {
        showsEarlyProgress_ = false;
        if (!request_) {
            if (auto* display = panel()) {
                display->hideProgress();
            }
            if (elsewhere_.empty()) {
                setDrafting(false);
            }
        }
    }
}

void WritingCompanionService::leaveField()
{
    screenSession_.reset();
    if (request_ && requestIsAsked_) {
        close(false);
        return;
    }
    cancelRequest();
    requested_.reset();
    close(false);
}

void WritingCompanionService::dictationStarted()
{
    isDictating_ = true;
    if (observer_) {
        observer_->dictationStarted();
    }
    stopWaitingForDraft();
    leaveField();
}

void WritingCompanionService::dictationEnded()
{
    if (!isDictating_) {
        return;
    }
    isDictating_ = false;
    if (observer_) {
        observer_->dictationEnded();
    }
}

void WritingCompanionService::forgetEverything()
{
    if (observer_) {
        observer_->discardAll();
    }
    outcomes_.clear();
    tally_.removeAll();
    if (knowledge_) {
        knowledge_->forgetEverything();
    } else {
        store_.removeAll();
    }
}

void WritingCompanionService::updatePin()
{
    if (!observer_) {
        return;
    }
    QSet<QUuid> fields;
    for (const auto& reply : held_) {
        fields.insert(reply.look.field);
    }
    for (const auto& entry : elsewhere_) {
        if (entry.field) {
            fields.insert(*entry.field);
        }
    }
    if (shown_ && shown_->heldSince) {
        fields.insert(shown_->look.field);
    }
    if (request_ && requestIsAsked_ && requestField_) {
        fields.insert(*requestField_);
    }
    observer_->pin(fields);
}

void WritingCompanionService::setRequest(std::shared_ptr<std::stop_source> request)
{
    request_ = std::move(request);
    requestChanged();
}

void WritingCompanionService::cancelRequest()
{
    if (request_) {
        request_->request_stop();
        setRequest(nullptr);
    }
}

void WritingCompanionService::requestChanged()
{
    progressTask_.reset();
    updatePin();
    if (request_) {
        const std::optional<QRectF> caret = showsProgressAtCursor_ ? requestCaret_ : std::nullopt;
        const auto showProgress = [this, caret] {
            setDrafting(true);
            if (caret) {
                if (auto* display = panel()) {
                    display->showProgress(requestKind_, *caret);
                }
            }
        };
        if (requestIsAsked_) {
            showProgress();
        } else {
            progressTask_ = scheduler_.after(0.35, [self = QPointer(this), request = request_, showProgress] {
                if (!self || self->request_ != request || request->stop_requested() || self->shown_) {
                    return;
                }
                showProgress();
            });
        }
        return;
    }
    setDrafting(!elsewhere_.empty());
    if (auto* display = panel()) {
        display->hideProgress();
    }
}

void WritingCompanionService::setHeld(std::vector<Held> held)
{
    held_ = std::move(held);
    updatePin();
}

void WritingCompanionService::setShown(std::optional<Shown> shown)
{
    const std::optional<double> before = shown_ ? shown_->heldSince : std::nullopt;
    shown_ = std::move(shown);
    const std::optional<double> after = shown_ ? shown_->heldSince : std::nullopt;
    if (before != after) {
        updatePin();
    }
}

void WritingCompanionService::setDrafting(bool drafting)
{
    if (isDrafting_ != drafting) {
        isDrafting_ = drafting;
        emit isDraftingChanged();
    }
}

void WritingCompanionService::setProblem(std::optional<QString> problem)
{
    if (suggestionProblem_ != problem) {
        suggestionProblem_ = std::move(problem);
        emit suggestionProblemChanged();
    }
}

SuggestionDisplay* WritingCompanionService::panel()
{
    if (display_ && !panelReady_) {
        panelReady_ = true;
        display_->setOnKey([self = QPointer(this)](const Key& key) { return self ? self->handle(key) : false; });
        display_->setOnClick([self = QPointer(this)] {
            if (self) {
                self->close(false);
            }
        });
    }
    return display_;
}

WritingNoticeDisplay* WritingCompanionService::notice()
{
    return notices_;
}
