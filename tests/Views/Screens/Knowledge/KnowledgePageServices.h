#pragma once

#include "Services/DictionaryService.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Knowledge/KnowledgeViewModel.h"
#include "Views/Screens/Knowledge/KnowledgeWordsTabModel.h"
#include "Views/Screens/Rewriting/SampleRewritingSettings.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>
#include <memory>

// What the Knowledge page works on, real and private to a test or the gallery: a learning store
// that keeps nothing on disk, a dictionary over defaults in a temporary folder, rewriting settings
// of their own (learning from edits off until chosen, as without a rewriting model), a navigator
// and a clock the test sets.
struct KnowledgePageServices {
    // Sends the user elsewhere through `shownBy`, or the services' own navigator.
    KnowledgeWordsTabModel::Collaborators collaborators(AppNavigator* shownBy = nullptr)
    {
        return {.learning = learning,
                .settings = *rewriting.model,
                .dictionary = dictionary,
                .navigator = shownBy ? *shownBy : navigator,
                .clock = [this] { return now; }};
    }

    std::unique_ptr<KnowledgeWordsTabModel> makeWordsTab()
    {
        return std::make_unique<KnowledgeWordsTabModel>(collaborators());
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
};
