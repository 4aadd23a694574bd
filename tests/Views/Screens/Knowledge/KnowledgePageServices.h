#pragma once

#include "Services/DictionaryService.h"
#include "Services/HistoryService.h"
#include "Services/Knowledge/KnowledgeLearningService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Knowledge/KnowledgeNotesTabModel.h"
#include "Views/Screens/Knowledge/KnowledgeOverviewTabModel.h"
#include "Views/Screens/Knowledge/KnowledgeViewModel.h"
#include "Views/Screens/Knowledge/KnowledgeWordsTabModel.h"
#include "Views/Screens/Rewriting/SampleRewritingSettings.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>
#include <memory>

// What the Knowledge page works on, real and private to a test or the gallery: a learning store
// and a knowledge store that keep nothing on disk, knowledge learning that never asks a model, a history
// and a dictionary over defaults in a temporary folder, rewriting settings of their own (learning
// off until chosen, as without a rewriting model) whose forgetting of every note empties the
// knowledge store and is counted and whose reset of what was learned from edits empties the
// learning store, a navigator and a clock the test sets. Knowledge learning judges messages by
// `learnerSettings`, which allow nothing until a test sets them; the desktop's accessibility
// switch is a count of the times it was turned on.
struct KnowledgePageServices {
    explicit KnowledgePageServices(const LLMPostProcessingConfiguration& configuration = {})
        : rewriting(configuration)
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
                .navigator = shownBy ? *shownBy : navigator,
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
                                                      .clock = [this] { return now; },
                                                      .turnOnAccessibility =
                                                          [this] {
                                                              ++accessibilityTurnedOn;
                                                              return true;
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
    LearningStore learning {std::nullopt, prompts, now, [](const std::optional<QString>&) { return false; },
                            [](const QString&, const QString&) { return true; }};
    SampleRewritingSettings rewriting;
    AppNavigator navigator {defaults};
    KnowledgeStore knowledge;
    KnowledgeLearningService::State learnerSettings;
    KnowledgeLearningService learner {knowledge, quietLearning()};
    HistoryService history {defaults, folder.filePath(QStringLiteral("History")), [this] { return now; }};
    int knowledgeForgotten = 0;
    int accessibilityTurnedOn = 0;

private:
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
