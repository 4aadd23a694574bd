#pragma once

#include "Constants/ShortcutNames.h"
#include "Services/Companion/DraftShortcutRegistrar.h"
#include "Services/Companion/SuggestionTally.h"
#include "Services/Companion/WritingCompanionService.h"
#include "Services/Knowledge/KnowledgeLearningService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Support/TestScheduler.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Screens/Writing/WritingViewModel.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimeZone>

// The draft shortcut's registrar as a log: each call, with the keys stored when it came.
class LoggedShortcuts : public DraftShortcutRegistrar {
public:
    explicit LoggedShortcuts(DefaultsStore& defaults)
        : defaults_(defaults)
    {
    }

    void onKeyDown(const QString&, std::function<void()> handler) override { this->handler = std::move(handler); }
    void enable(const QString& name) override { log.append(QStringLiteral("enable ") + keys(name)); }
    void disable(const QString& name) override { log.append(QStringLiteral("disable ") + keys(name)); }

    QStringList log;
    std::function<void()> handler;

private:
    QString keys(const QString& name) const
    {
        return defaults_.stringValue(name).value_or(QString::fromLatin1(ShortcutNames::writingDraftDefaultSequence));
    }

    DefaultsStore& defaults_;
};

// What the Writing page's learning and suggestion cards read, real and private to a test or the
// gallery: knowledge in memory, knowledge learning whose model the test may answer through
// `answer` (at once with nothing until then), a tally in memory, a companion over them that asks
// no model, defaults for the dictation key and the draft shortcut, and one clock for them all that
// moves only when the test moves it. Learning and suggestions are allowed, over a local model.
struct WritingPageServices {
    WritingPageServices()
    {
        state.rewriting.provider = LLMProvider::ollama;
        state.rewriting.isEnabled = true;
        state.rewriting.model = QStringLiteral("llama3");
        state.companion.learnsFromWriting = true;
        state.companion.suggests = true;
        companion.settingsChanged();
    }

    WritingViewModel::Collaborators collaborators(RewritingSettingsModel& settings, AppNavigator& navigator,
                                                  PermissionMonitor& permissions)
    {
        return {.settings = settings,
                .navigator = navigator,
                .permissions = permissions,
                .learner = learner,
                .knowledge = knowledge,
                .companion = companion,
                .tally = tally,
                .defaults = defaults,
                .shortcuts = &shortcuts,
                .scheduler = scheduler,
                .clock = [this] { return scheduler.now(); }};
    }

    // A typed message finished `secondsAgo`, queued for learning.
    void finish(const QString& text, double secondsAgo = 0)
    {
        WrittenMessage message;
        message.date = scheduler.now().addMSecs(qint64(-secondsAgo * 1000));
        message.appName = QStringLiteral("Chat");
        message.surface = InterfaceSurface::chat;
        message.written = text;
        message.bundleIdentifier = QStringLiteral("org.example.chat");
        learner.receive(message, std::nullopt, std::nullopt, true);
    }

    // Suggestions shown, and how many of them were taken, in the week `weeksAgo` before now.
    void tallySuggestions(int weeksAgo, InterfaceSurface surface, int shown, int taken)
    {
        const QDateTime date = scheduler.now().addDays(-7 * weeksAgo);
        for (int index = 0; index < shown; ++index) {
            tally.record(SuggestionTally::Event::shown, surface, false, date);
        }
        for (int index = 0; index < taken; ++index) {
            tally.record(SuggestionTally::Event::takenWhole, surface, false, date);
        }
    }

    QTemporaryDir folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    TestScheduler scheduler {QDateTime(QDate(2026, 3, 18), QTime(15, 30), QTimeZone::utc())};
    KnowledgeLearningService::State state;
    KnowledgeStore knowledge;
    KnowledgeLearningService::Complete answer = [](QString, QString, LLMPostProcessingConfiguration,
                                                   LocalLLMGenerationSettings, std::chrono::milliseconds,
                                                   std::stop_token) -> QCoro::Task<QString> { co_return {}; };
    KnowledgeLearningService learner {knowledge, learning()};
    SuggestionTally tally {std::nullopt};
    LoggedShortcuts shortcuts {defaults};
    WritingCompanionService companion {suggesting()};

private:
    KnowledgeLearningService::Collaborators learning()
    {
        KnowledgeLearningService::Collaborators services;
        services.complete = [this](QString instructions, QString input, LLMPostProcessingConfiguration configuration,
                                   LocalLLMGenerationSettings settings, std::chrono::milliseconds timeout,
                                   std::stop_token token) {
            return answer(std::move(instructions), std::move(input), std::move(configuration), std::move(settings),
                          timeout, std::move(token));
        };
        services.refine = [](LearningSample sample, RefinementGuidance,
                             std::stop_token) -> QCoro::Task<KnowledgeLearningService::Refined> {
            co_return KnowledgeLearningService::Refined {sample.transcript, {}};
        };
        services.loadSamples = [] { return std::vector<LearningSample> {}; };
        services.styleGuidance = [](const LearningSample&) { return RefinementGuidance {}; };
        services.loadState = [this] { return state; };
        services.isLowPower = [] { return false; };
        services.measure = [](const MeasuredMessage&) {};
        services.forgetMeasured = [] {};
        services.now = [this] { return scheduler.now(); };
        services.scheduler = &scheduler;
        return services;
    }

    WritingCompanionService::Collaborators suggesting()
    {
        WritingCompanionService::Collaborators services;
        services.store = &knowledge;
        services.tally = &tally;
        services.shortcuts = &shortcuts;
        services.complete = [](QString, QString, LLMPostProcessingConfiguration, LocalLLMGenerationSettings,
                               std::chrono::milliseconds, std::stop_token) -> QCoro::Task<QString> { co_return {}; };
        services.loadState = [this] { return state; };
        services.now = [this] { return scheduler.now(); };
        services.scheduler = &scheduler;
        return services;
    }
};
