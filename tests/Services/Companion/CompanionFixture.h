#pragma once

#include "Services/Companion/CompanionKnowledge.h"
#include "Services/Companion/DraftShortcutRegistrar.h"
#include "Services/Companion/SuggestionDisplay.h"
#include "Services/Companion/SuggestionTally.h"
#include "Services/Companion/WritingCompanionService.h"
#include "Services/Companion/WritingCompanionServicePeer.h"
#include "Services/Companion/WritingNoticeDisplay.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Support/RewritingConfigurations.h"
#include "Support/TestScheduler.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QPromise>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace CompanionTesting {

class FakeDisplay : public SuggestionDisplay {
public:
    struct Shown {
        QString text;
        WritingSuggestions::Kind kind;
        QRectF caret;
        bool allowsPartialAcceptance;
        bool announces;
    };
    struct Choice {
        ScreenDraftChoice choice;
        QRectF caret;
        std::optional<QString> appName;
        Choose choose;
    };

    void setOnKey(std::function<bool(const Key&)> handler) override { onKey = std::move(handler); }
    void setOnClick(std::function<void()> handler) override { onClick = std::move(handler); }
    void setUsesCurrentSelection(bool uses) override { usesCurrentSelection = uses; }
    void setContinuationHint(std::optional<QString> hint) override { continuationHint = std::move(hint); }
    bool isVisible() const override { return visible; }
    bool show(const QString& text, WritingSuggestions::Kind kind, const QRectF& caret, bool allowsPartialAcceptance,
              bool announces) override
    {
        if (fails) {
            return false;
        }
        shows.push_back({text, kind, caret, allowsPartialAcceptance, announces});
        visible = true;
        showsProgress = false;
        return true;
    }
    void showProgress(WritingSuggestions::Kind, const QRectF& caret) override
    {
        progress.push_back(caret);
        visible = true;
        showsProgress = true;
    }
    void hideProgress() override
    {
        if (showsProgress) {
            visible = false;
            showsProgress = false;
        }
    }
    bool showScreenChoice(const ScreenDraftChoice& choice, const QRectF& caret, const std::optional<QString>& appName,
                          Choose choose) override
    {
        if (fails) {
            return false;
        }
        choices.push_back({choice, caret, appName, std::move(choose)});
        visible = true;
        showsProgress = false;
        return true;
    }
    void hide() override
    {
        visible = false;
        showsProgress = false;
    }

    std::function<bool(const Key&)> onKey;
    std::function<void()> onClick;
    bool usesCurrentSelection = false;
    std::optional<QString> continuationHint;
    bool fails = false;
    bool visible = false;
    bool showsProgress = false;
    std::vector<Shown> shows;
    std::vector<QRectF> progress;
    std::vector<Choice> choices;
};

class FakeNotices : public WritingNoticeDisplay {
public:
    void show(const WritingNotice& notice, const std::optional<QRectF>&) override { notices.push_back(notice); }
    void show(const NoDraft& noDraft) override { shown.push_back(noDraft); }
    void hide() override { ++hides; }

    int hides = 0;
    std::vector<WritingNotice> notices;
    std::vector<NoDraft> shown;
};

class FakeObserver : public CompanionFieldObserver {
public:
    struct CaretQuestion {
        qsizetype location;
        QUuid field;
        std::function<void(std::optional<QRectF>)> completion;
    };

    void update(const WritingFollowPolicy& policy) override { policies.push_back(policy); }
    void dictationStarted() override { ++dictationStarts; }
    void dictationEnded() override { ++dictationEnds; }
    void discardAll() override { ++discards; }
    void pin(const QSet<QUuid>& ids) override { pinned = ids; }
    void lookNow() override { ++looksNow; }
    void caret(qsizetype location, const QUuid& field, std::function<void(std::optional<QRectF>)> completion) override
    {
        carets.push_back({location, field, std::move(completion)});
    }
    // Answers `insertion` at once, and a paste with `pasted` unless pastes are held for the test
    // to finish.
    void insert(const QString& text, const QUuid& field, const std::optional<TextRange>& range,
                const std::optional<WritingAcceptedSpan>& ownership,
                std::function<void(WritingObserver::Insertion)> completion) override
    {
        insertions.push_back({text, field, range, ownership});
        completion(insertion);
    }
    void paste(const QUuid& ticket, std::function<void(WritingInsertionResult)> completion) override
    {
        tickets.push_back(ticket);
        if (holdsPastes) {
            pastes.push_back(std::move(completion));
        } else {
            completion(pasted);
        }
    }
    void exclude(const QString& text, bool inserted, const QUuid& field) override
    {
        excluded.push_back({text, inserted, field});
    }

    struct Insertion {
        QString text;
        QUuid field;
        std::optional<TextRange> range;
        std::optional<WritingAcceptedSpan> ownership;
    };
    struct Exclusion {
        QString text;
        bool inserted;
        QUuid field;
    };

    std::vector<WritingFollowPolicy> policies;
    int dictationStarts = 0;
    int dictationEnds = 0;
    int discards = 0;
    QSet<QUuid> pinned;
    int looksNow = 0;
    std::vector<CaretQuestion> carets;
    WritingObserver::Insertion insertion {WritingObserver::Insertion::Case::unavailable};
    WritingInsertionResult pasted = WritingInsertionResult::inserted;
    bool holdsPastes = false;
    std::vector<std::function<void(WritingInsertionResult)>> pastes;
    std::vector<Insertion> insertions;
    std::vector<QUuid> tickets;
    std::vector<Exclusion> excluded;
};

class FakeKnowledge : public CompanionKnowledge {
public:
    void settingsChanged() override { ++settingsChanges; }
    void forgetEverything() override { ++forgets; }
    void finished(const WrittenMessage& message) override { messages.push_back(message); }

    int settingsChanges = 0;
    int forgets = 0;
    std::vector<WrittenMessage> messages;
};

class FakeShortcuts : public DraftShortcutRegistrar {
public:
    void onKeyDown(const QString& name, std::function<void()> handler) override
    {
        registered.push_back(name);
        this->handler = std::move(handler);
    }
    void enable(const QString&) override { enabled = true; }
    void disable(const QString&) override { enabled = false; }

    QStringList registered;
    std::function<void()> handler;
    std::optional<bool> enabled;
};

// A model whose every call waits until the test answers it.
class FakeModel {
public:
    struct Call {
        QString instructions;
        QString input;
        LLMPostProcessingConfiguration configuration;
        LocalLLMGenerationSettings settings;
        std::chrono::milliseconds timeout;
        std::stop_token token;
        std::shared_ptr<QPromise<void>> gate;
        std::shared_ptr<std::optional<QString>> reply;
        std::shared_ptr<std::exception_ptr> error;
        bool answered = false;
    };

    WritingCompanionService::Complete complete()
    {
        return [this](QString instructions, QString input, LLMPostProcessingConfiguration configuration,
                      LocalLLMGenerationSettings settings, std::chrono::milliseconds timeout, std::stop_token token) {
            Call call {instructions,
                       input,
                       configuration,
                       settings,
                       timeout,
                       token,
                       std::make_shared<QPromise<void>>(),
                       std::make_shared<std::optional<QString>>(),
                       std::make_shared<std::exception_ptr>(),
                       false};
            call.gate->start();
            calls.push_back(call);
            return wait(call.gate->future(), call.reply, call.error);
        };
    }

    void answer(std::size_t index, const QString& text)
    {
        *calls.at(index).reply = text;
        release(index);
    }
    void fail(std::size_t index, std::exception_ptr error)
    {
        *calls.at(index).error = std::move(error);
        release(index);
    }
    // Lets every waiting call end, so no task outlives the test.
    void releaseAll()
    {
        for (std::size_t index = 0; index < calls.size(); ++index) {
            if (!calls[index].answered) {
                answer(index, QString());
            }
        }
    }

    std::vector<Call> calls;

private:
    static QCoro::Task<QString> wait(QFuture<void> gate, std::shared_ptr<std::optional<QString>> reply,
                                     std::shared_ptr<std::exception_ptr> error)
    {
        co_await gate;
        if (*error) {
            std::rethrow_exception(*error);
        }
        co_return reply->value_or(QString());
    }

    void release(std::size_t index)
    {
        calls[index].answered = true;
        calls[index].gate->finish();
        for (int turn = 0; turn < 5; ++turn) {
            QCoreApplication::processEvents();
        }
    }
};

inline const QUuid fieldA {"aaaaaaaa-0000-0000-0000-000000000001"};
inline const QUuid fieldB {"bbbbbbbb-0000-0000-0000-000000000002"};
inline const QRectF caretA {100, 200, 2, 18};

inline QString words(int count, const QString& word = QStringLiteral("word"))
{
    QStringList list;
    for (int index = 0; index < count; ++index) {
        list.append(word);
    }
    return list.join(QLatin1Char(' '));
}

// A chat field typed into, the caret at the end of three words, idle long enough to draft.
inline WritingLook typed(const QString& before = QStringLiteral("Thanks for the"), const QUuid& field = fieldA)
{
    WritingLook look;
    look.field = field;
    look.bundleIdentifier = QStringLiteral("org.example.chat");
    look.appName = QStringLiteral("Chat");
    look.surface = InterfaceSurface::chat;
    look.windowTitle = QStringLiteral("Anna");
    look.before = before;
    look.hasTyped = true;
    look.idle = 1.1;
    look.nearby = words(20);
    look.caret = caretA;
    look.location = before.size();
    return look;
}

inline WritingCompanionService::State readyState()
{
    WritingCompanionService::State state;
    state.companion.suggests = true;
    state.companion.learnsFromWriting = true;
    state.rewriting = rewriting(LLMProvider::ollama, QStringLiteral("llama3"));
    return state;
}

inline QCoro::Task<QString> answerWith(QString text)
{
    co_return text;
}

// A companion on the real desktop: knowledge and tally of the test's own, ready settings, a model
// that answers `reply` (read at each request) at once, and neither the account nor the spell
// checker asked.
inline WritingCompanionService::Collaborators desktopCollaborators(KnowledgeStore& store, SuggestionTally& tally,
                                                                   FakeKnowledge& knowledge, SuggestionDisplay& display,
                                                                   const QString& reply)
{
    WritingCompanionService::Collaborators collaborators;
    collaborators.store = &store;
    collaborators.tally = &tally;
    collaborators.knowledge = &knowledge;
    collaborators.display = &display;
    collaborators.complete = [&reply](QString, QString, LLMPostProcessingConfiguration, LocalLLMGenerationSettings,
                                      std::chrono::milliseconds, std::stop_token) { return answerWith(reply); };
    collaborators.loadState = [] { return readyState(); };
    collaborators.writer = [] { return std::optional<QString>(); };
    collaborators.isWord = [](const QString&) { return false; };
    return collaborators;
}

// A cloud configuration the companion may use: verified, with its consent.
inline WritingCompanionService::State cloudState(LLMProvider provider)
{
    WritingCompanionService::State state = readyState();
    state.rewriting = rewriting(provider, QStringLiteral("model-1"));
    state.rewriting.isCloudConnectionVerified = true;
    state.companion.cloudGrant = WritingCompanionSettings::grant(state.rewriting);
    return state;
}

class CompanionTest : public ::testing::Test {
public:
    CompanionTest() { service->settingsChanged(); }
    ~CompanionTest() override
    {
        model.releaseAll();
        service.reset();
    }

    void see(const std::optional<WritingLook>& look) { service->saw(look); }
    void advance(double seconds) { scheduler.advance(seconds); }
    double elapsed() const { return start.msecsTo(scheduler.now()) / 1000.0; }

    // Sees `look`, answers the request it makes with `reply` and expects it on the panel.
    void showReply(const QString& reply, const WritingLook& look = typed())
    {
        const auto calls = model.calls.size();
        see(look);
        ASSERT_EQ(model.calls.size(), calls + 1);
        model.answer(calls, reply);
        ASSERT_TRUE(service->shown());
    }

    // A held reply for field B, shown when the user comes back to it.
    void showHeldReply()
    {
        WritingCompanionServicePeer::hold(*service,
                                          {typed(QStringLiteral("Hello"), fieldB),
                                           QStringLiteral("there, how are you?"),
                                           WritingSuggestions::Kind::draft,
                                           {},
                                           elapsed(),
                                           false,
                                           std::nullopt});
        see(typed(QStringLiteral("Hello"), fieldB));
        ASSERT_TRUE(service->shown());
        ASSERT_TRUE(service->shown()->heldSince);
    }

    std::unique_ptr<WritingCompanionService> make(bool withObserver = true)
    {
        WritingCompanionService::Collaborators collaborators {
            .store = &store,
            .tally = &tally,
            .knowledge = &knowledge,
            .makeObserver = {},
            .display = &display,
            .notices = &notices,
            .shortcuts = &shortcuts,
            .complete = model.complete(),
            .style = {},
            .loadState = [this] { return state; },
            .now = [this] { return wall; },
            .monotonic = [this] { return elapsed(); },
            .scheduler = &scheduler,
            .screenAuthorizes = [this](const std::optional<QUuid>&) { return screenAuthorized; },
            .inputRevision = [this] { return std::optional<quint64>(revision); },
            .writer = [] { return std::optional<QString>(); },
            .isWord = [](const QString&) { return false; },
            .insertText = insertText,
            .frontApp = [this] { return frontApp; },
            .beep = [this] { ++beeps; },
            .prepareFrontApp = [this] { ++frontAppsPrepared; },
        };
        if (withObserver) {
            collaborators.makeObserver = [this](WritingObserver::Callbacks callbacks) {
                see_ = callbacks.see;
                cannotRead_ = callbacks.cannotRead;
                reading_ = callbacks.reading;
                auto fake = std::make_unique<FakeObserver>();
                observer = fake.get();
                return fake;
            };
        }
        return std::make_unique<WritingCompanionService>(std::move(collaborators));
    }

    const QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
    TestScheduler scheduler {start};
    QDateTime wall = QDateTime(QDate(2026, 6, 17), QTime(12, 0), QTimeZone::utc());
    WritingCompanionService::State state = readyState();
    bool screenAuthorized = true;
    quint64 revision = 7;
    std::optional<QString> frontApp = QStringLiteral("org.example.chat");
    // Read by `make`.
    std::function<void(const QString&, const QUuid&, const std::optional<TextRange>&,
                       std::function<void(WritingInsertionResult)>)>
        insertText;
    KnowledgeStore store;
    SuggestionTally tally {std::nullopt};
    FakeKnowledge knowledge;
    FakeDisplay display;
    FakeNotices notices;
    FakeShortcuts shortcuts;
    FakeModel model;
    FakeObserver* observer = nullptr;
    int beeps = 0;
    int frontAppsPrepared = 0;
    std::function<void(const std::optional<WritingLook>&)> see_;
    std::function<void(const NoDraft&)> cannotRead_;
    std::function<void(const std::optional<QRectF>&, bool)> reading_;
    std::unique_ptr<WritingCompanionService> service = make();
};

}
