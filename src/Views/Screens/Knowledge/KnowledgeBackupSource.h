#pragma once

#include "Services/Backup/KnowledgeBackupService.h"
#include "Services/Backup/KnowledgeBackupSettings.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

// What the knowledge-backup section shows of the backup and the changes it asks of it. The app's
// form is LiveKnowledgeBackupSource over KnowledgeBackupService; a test gives its own. Main
// thread only.
class KnowledgeBackupSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual KnowledgeBackupSettings settings() const = 0;
    // True while a backup job runs.
    virtual bool isWorking() const = 0;
    // The saved address is not the one the user agreed to.
    virtual bool needsConsent() const = 0;
    // Stores the address (trimmed); a new one pauses the backup until the user agrees to it.
    virtual void setRemote(const QString& address) = 0;
    // The user agreed to send the knowledge to the saved address.
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual void backUpNow() = 0;
    // The newest backup in the saved repository; nothing when there is none or it cannot be read.
    virtual QCoro::Task<std::optional<KnowledgeBackupService::Found>> latestBackup() = 0;
    // Replaces the notes, the learning state and the dictionary with the backup's.
    virtual void restore(const KnowledgeBackupService::Found& found) = 0;

signals:
    void settingsChanged();
    void isWorkingChanged();
};
