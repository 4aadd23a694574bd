#pragma once

#include "Services/Backup/KnowledgeBackupService.h"
#include "Services/DictionaryService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Utilities/DefaultsStore.h"

#include <QDateTime>
#include <optional>

// The three stores a backup carries, in memory and on a defaults store of the test's own.
struct BackupStores {
    explicit BackupStores(DefaultsStore& defaults)
        : dictionary(defaults)
    {
    }

    KnowledgeBackupService::Stores stores() { return {knowledge, learning, dictionary}; }

    KnowledgeBackup::Contents contents() const
    {
        const QList<DictionaryEntry>& rules = dictionary.entries();
        return {knowledge.base(), learning.state(), std::vector<DictionaryEntry>(rules.cbegin(), rules.cend())};
    }

    PromptHistoryStore prompts {std::nullopt};
    KnowledgeStore knowledge;
    LearningStore learning {std::nullopt, prompts, QDateTime::currentDateTimeUtc(),
                            [](const std::optional<QString>&) { return false; },
                            [](const QString&, const QString&) { return true; }};
    DictionaryService dictionary;
};
