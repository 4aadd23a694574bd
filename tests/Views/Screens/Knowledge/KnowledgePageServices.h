#pragma once

#include "FakeKnowledgeBackup.h"
#include "Services/DictionaryService.h"
#include "Services/HistoryService.h"
#include "Services/Knowledge/KnowledgeLearningService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Services/Learning/StyleLearningService.h"
#include "Support/TestScheduler.h"
#include "Utilities/CancellationError.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/PrivateJSONFile.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Knowledge/KnowledgeNotesTabModel.h"
#include "Views/Screens/Knowledge/KnowledgeOverviewTabModel.h"
#include "Views/Screens/Knowledge/KnowledgeStyleTabModel.h"
#include "Views/Screens/Knowledge/KnowledgeViewModel.h"
#include "Views/Screens/Knowledge/KnowledgeWordsTabModel.h"
#include "Views/Screens/Rewriting/SampleRewritingSettings.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>

// What the Knowledge page works on, real and private to a test or the gallery: a learning store
// and a knowledge store that keep nothing on disk (the learning store starts from the kept
// dictations given, in a temporary folder), knowledge learning that never runs, style learning
// over the learning store whose model never answers (a run goes on until it is cancelled), a
// history and a dictionary over defaults in a temporary folder, rewriting settings of their own
// (learning off until chosen, as without a rewriting model) over the same learning store, style
// learning and prompt history, whose forgetting of every note empties the knowledge store and is
// counted and whose reset of what was learned from edits empties the learning store, a
// navigator and a clock the test sets. Knowledge learning judges messages by `learnerSettings`,
// which allow nothing until a test sets them; the desktop's accessibility switch is a count of
// the times it was turned on, each taking or not as `accessibilityTakes` says. The backup is a
// fake that keeps its settings; exports are counted.
struct KnowledgePageServices {
    explicit KnowledgePageServices(const std::vector<LearningSample>& kept = {},
                                   const LLMPostProcessingConfiguration& rewritingConfiguration = {})
        : learning(
            keptSamplesStore(folder, kept), prompts, now, [](const std::optional<QString>&) { return false; },
            [](const QString&, const QString&) { return true; })
        , rewriting(rewritingConfiguration, [this](RewritingSettingsModel::Collaborators& services) { wire(services); })
    {
        rewriting.model->setCompanionHooks({.settingsChanged = {}, .forgetEverything = [this] {
                                                ++knowledgeForgotten;
                                                knowledge.removeAll();
                                            }});
        rewriting.resetLearned = [this] { learning.reset(); };
    }

    // Sends the user elsewhere through `shownBy`, or the services' own navigator.
    KnowledgeViewModel::Collaborators collaborators(AppNavigator* shownBy = nullptr)
    {
        return {.learning = learning,
                .knowledge = knowledge,
                .learner = learner,
                .history = history,
                .settings = *rewriting.model,
                .dictionary = dictionary,
                .styleLearning = styleLearning,
                .promptHistory = prompts,
                .navigator = shownBy ? *shownBy : navigator,
                .backup = backup,
                .exportKnowledge = [this] { ++exports; },
                .clock = [this] { return now; }};
    }

    std::unique_ptr<KnowledgeWordsTabModel> makeWordsTab()
    {
        return std::make_unique<KnowledgeWordsTabModel>(
            KnowledgeWordsTabModel::Collaborators {.learning = learning,
                                                   .settings = *rewriting.model,
                                                   .dictionary = dictionary,
                                                   .navigator = navigator,
                                                   .clock = [this] { return now; }});
    }

    std::unique_ptr<KnowledgeOverviewTabModel> makeOverviewTab()
    {
        return std::make_unique<KnowledgeOverviewTabModel>(
            KnowledgeOverviewTabModel::Collaborators {.learning = learning,
                                                      .knowledge = knowledge,
                                                      .learner = learner,
                                                      .settings = *rewriting.model,
                                                      .navigator = navigator,
                                                      .backup = backup,
                                                      .clock = [this] { return now; },
                                                      .turnOnAccessibility =
                                                          [this](QObject*, std::function<void(bool)> answered) {
                                                              ++accessibilityTurnedOn;
                                                              answered(accessibilityTakes);
                                                          }});
    }

    std::unique_ptr<KnowledgeNotesTabModel> makeNotesTab()
    {
        return std::make_unique<KnowledgeNotesTabModel>(
            KnowledgeNotesTabModel::Collaborators {.knowledge = knowledge,
                                                   .learner = learner,
                                                   .history = history,
                                                   .settings = *rewriting.model,
                                                   .navigator = navigator,
                                                   .clock = [this] { return now; }});
    }

    // A local model rewriting, so style guides may be learned.
    static LLMPostProcessingConfiguration localRewriting(const QString& model = QStringLiteral("llama3"),
                                                         bool enabled = true)
    {
        LLMPostProcessingConfiguration configuration;
        configuration.provider = LLMProvider::ollama;
        configuration.model = model;
        configuration.isEnabled = enabled;
        return configuration;
    }

    // Finished dictations of the scope, a minute apart from `first`, none learned from yet; six
    // make a first guide due.
    static std::vector<LearningSample> keptDictations(const LearningScope& scope, int count, const QDateTime& first)
    {
        std::vector<LearningSample> kept;
        for (int index = 0; index < count; ++index) {
            LearningSample sample;
            sample.date = first.addSecs(60 * index);
            sample.scope = scope;
            sample.transcript = QStringLiteral("so the meeting %1 moved to friday").arg(index);
            sample.refined = QStringLiteral("So the meeting %1 moved to Friday.").arg(index);
            sample.finished = QStringLiteral("Meeting %1 moved to Friday").arg(index);
            kept.push_back(sample);
        }
        return kept;
    }

    std::unique_ptr<KnowledgeStyleTabModel> makeStyleTab()
    {
        return std::make_unique<KnowledgeStyleTabModel>(
            KnowledgeStyleTabModel::Collaborators {.learning = learning,
                                                   .styleLearning = styleLearning,
                                                   .settings = *rewriting.model,
                                                   .promptHistory = prompts,
                                                   .navigator = navigator,
                                                   .clock = [this] { return now; }});
    }

    // Ends a style-learning run still waiting for its model, as the app's end would.
    bool cancelStyleLearning()
    {
        styleLearning.cancel();
        const QDeadlineTimer deadline(std::chrono::seconds(10));
        while (styleLearning.isRunning() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return !styleLearning.isRunning();
    }

    // A note of the kind, confirmed once `secondsAgo` before now, with nothing else known of it.
    KnowledgeEntry note(KnowledgeKind kind, const QString& subject, const QString& text, qint64 secondsAgo = 0) const
    {
        const QDateTime created = now.addSecs(-secondsAgo);
        return KnowledgeEntry::make(QUuid::createUuid(), kind, subject, text, {}, created, std::nullopt, std::nullopt,
                                    1, {});
    }

    void keep(std::vector<KnowledgeEntry> notes)
    {
        KnowledgeBase base;
        base.entries = std::move(notes);
        knowledge.replace(std::move(base));
    }

    std::unique_ptr<KnowledgeViewModel> makeViewModel(AppNavigator* shownBy = nullptr)
    {
        return std::make_unique<KnowledgeViewModel>(collaborators(shownBy));
    }

    // A learned item last seen (and changed) `secondsAgo` before now.
    LearnedItem learned(LearnedItemKind kind, const QString& heard, const QString& written, LearnedItemStatus status,
                        qint64 secondsAgo = 0) const
    {
        LearnedItem item(kind, heard, written, QStringLiteral("en"), LearningOrigin::yourEdit,
                         now.addSecs(-secondsAgo));
        item.status = status;
        return item;
    }

    void learn(std::vector<LearnedItem> items)
    {
        LearningState state;
        state.items = std::move(items);
        learning.replace(std::move(state));
    }

    QTemporaryDir folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    QDateTime now = QDateTime(QDate(2026, 3, 18), QTime(15, 30), QTimeZone::utc());
    DictionaryService dictionary {defaults};
    PromptHistoryStore prompts {std::nullopt};
    LearningStore learning;
    TestScheduler scheduler {now};
    StyleLearningService styleLearning {learning, quietStyleLearning()};
    SampleRewritingSettings rewriting;
    AppNavigator navigator {defaults};
    KnowledgeStore knowledge;
    KnowledgeLearningService::State learnerSettings;
    KnowledgeLearningService learner {knowledge, quietLearning()};
    HistoryService history {defaults, folder.filePath(QStringLiteral("History")), [this] { return now; }};
    FakeKnowledgeBackup backup;
    int knowledgeForgotten = 0;
    int accessibilityTurnedOn = 0;
    // Whether the desktop takes the switch when it is turned on.
    bool accessibilityTakes = true;
    int exports = 0;

private:
    // The rewriting settings work on the same learning store, style learning and prompt history.
    void wire(RewritingSettingsModel::Collaborators& services)
    {
        services.promptHistory = &prompts;
        services.styleText = [this](const LearningScope& scope) { return learning.styleText(scope); };
        services.restoreStyle = [this](const PromptRevision& revision, const QDateTime& at) {
            learning.restoreStyle(revision, at);
        };
        services.runStyleLearningIfDue = [this](bool force) { return styleLearning.runIfDue(force); };
        services.isDictating = [this] { return styleLearning.isDictating(); };
        services.cancelStyleLearning = [this] { styleLearning.cancel(); };
    }

    // Without kept dictations no file: nothing is read or written.
    static std::optional<QString> keptSamplesStore(const QTemporaryDir& folder, const std::vector<LearningSample>& kept)
    {
        if (kept.empty()) {
            return std::nullopt;
        }
        LearningSamples document;
        document.samples = kept;
        const QString learningFile = folder.filePath(QStringLiteral("Learning/learning.json"));
        PrivateJSONFile::write(*PrivateJSONFile::encode(document),
                               folder.filePath(QStringLiteral("Learning/samples.json")), false);
        return learningFile;
    }

    // A model call that gets no answer: it ends only when its run is cancelled.
    static QCoro::Task<QString> unansweredCall(std::stop_token cancellation)
    {
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(std::chrono::hours(24));
        const std::stop_callback onStop(cancellation, [&wake] { wake.start(0); });
        co_await wake;
        throw CancellationError();
    }

    // Style learning over the rewriting settings shown, with the test's clock.
    StyleLearningService::Collaborators quietStyleLearning()
    {
        StyleLearningService::Collaborators services;
        services.complete = [](QString, QString, LLMPostProcessingConfiguration, LocalLLMGenerationSettings,
                               std::stop_token cancellation) { return unansweredCall(std::move(cancellation)); };
        services.refine = [](LearningSample, RefinementGuidance, bool, std::stop_token cancellation) {
            return unansweredCall(std::move(cancellation));
        };
        services.loadConfiguration = [this] { return rewriting.model->configuration(); };
        services.loadSettings = [this] { return rewriting.model->learning(); };
        services.loadWritingContext = [this] { return rewriting.model->writingContext(); };
        services.isLowPower = [] { return false; };
        services.now = [this] { return now; };
        services.scheduler = &scheduler;
        return services;
    }

    // Knowledge learning that never asks a model.
    KnowledgeLearningService::Collaborators quietLearning()
    {
        KnowledgeLearningService::Collaborators services;
        services.complete = [](QString, QString, LLMPostProcessingConfiguration, LocalLLMGenerationSettings,
                               std::chrono::milliseconds, std::stop_token) -> QCoro::Task<QString> { co_return {}; };
        services.refine = [](LearningSample sample, RefinementGuidance,
                             std::stop_token) -> QCoro::Task<KnowledgeLearningService::Refined> {
            co_return KnowledgeLearningService::Refined {sample.transcript, {}};
        };
        services.loadSamples = [] { return std::vector<LearningSample> {}; };
        services.styleGuidance = [](const LearningSample&) { return RefinementGuidance {}; };
        services.loadState = [this] { return learnerSettings; };
        services.isLowPower = [] { return false; };
        services.measure = [](const MeasuredMessage&) {};
        services.forgetMeasured = [] {};
        services.now = [this] { return now; };
        return services;
    }
};
