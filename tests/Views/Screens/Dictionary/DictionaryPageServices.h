#pragma once

#include "Services/DictionaryService.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Dictionary/DictionaryViewModel.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <vector>

// What the Dictionary page works on, real and private to a test or the gallery: the dictionary
// over defaults in a temporary folder, a learning store and a navigator that keep nothing on disk.
struct DictionaryPageServices {
    // Items of these statuses, one each, as the learning store's whole state.
    void learn(const std::vector<LearnedItemStatus>& statuses)
    {
        LearningState state;
        for (const LearnedItemStatus status : statuses) {
            LearnedItem item;
            item.id = QUuid::createUuid();
            item.heard = QStringLiteral("tarvick");
            item.written = QStringLiteral("Tarvik");
            item.language = QStringLiteral("en");
            item.status = status;
            state.items.push_back(item);
        }
        learning.replace(std::move(state));
    }

    QTemporaryDir folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    DictionaryService dictionary {defaults};
    PromptHistoryStore prompts {std::nullopt};
    LearningStore learning {std::nullopt, prompts, QDateTime::currentDateTimeUtc(),
                            [](const std::optional<QString>&) { return false; },
                            [](const QString&, const QString&) { return true; }};
    AppNavigator navigator {defaults};
    DictionaryViewModel viewModel {dictionary, learning, navigator};
};
