#pragma once

#include "Services/Backup/KnowledgeBackup.h"
#include "Services/Backup/KnowledgeBackupSettings.h"
#include "Utilities/SharedTask.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <stop_token>

class DefaultsStore;

// Keeps the knowledge-backup settings for the knowledge page and runs the backup's work as jobs,
// one after another in the order they were asked for.
//
//     auto& backup = KnowledgeBackupService::shared();
//     backup.setRemote(address);          // a new address pauses the backup until it is agreed to
//     if (backup.needsConsent()) { ... }  // ask, then backup.enable()
//     const auto found = co_await backup.latestBackup(); // after every job queued before it
//
// The backup run itself, which writes to the repository and reads it back, is not here yet:
// start() and enable() do nothing, the job of backUpNow() only marks the service as working, and
// latestBackup() finds nothing. Main thread only.
class KnowledgeBackupService : public QObject {
    Q_OBJECT
    Q_PROPERTY(KnowledgeBackupSettings settings READ settings NOTIFY settingsChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)

public:
    // A backup found in the repository.
    struct Found {
        KnowledgeBackup::Contents contents;
        std::optional<QDateTime> date;
    };

    // directory is the local working copy of the repository.
    KnowledgeBackupService(DefaultsStore& defaults, QString directory, QObject* parent = nullptr);

    // On the app's defaults store, with the folder "Backup" of the data folder; made on first use.
    static KnowledgeBackupService& shared();

    const KnowledgeBackupSettings& settings() const;
    // True while a queued job runs.
    bool isWorking() const;
    // No address agreed to yet, or not the current one; whether the backup is on plays no part.
    bool needsConsent() const;
    // The host of the current address, for display.
    QString host() const;

    // Called once when launching has finished.
    void start();
    // Called when the user agrees to send the knowledge to the current address.
    void enable();
    // Stores a new address (trimmed) and forgets the last backup made to the old one. The backup
    // stays on but paused until the user agrees to the new address; the old working copy goes.
    // The same address again does nothing.
    void setRemote(const QString& address);
    // Turns the backup off, withdraws the agreement and removes the working copy.
    void disable();
    // Queues a backup now, in place of one waiting to start.
    void backUpNow();
    // The newest backup, once every job queued before this one has run.
    QCoro::Task<std::optional<Found>> latestBackup();

signals:
    void settingsChanged();
    void isWorkingChanged();

private:
    struct JobDone { };
    // Given the service, which exists while it runs. Must not throw: a failed backup belongs in
    // `settings().lastError`.
    using Job = std::function<QCoro::Task<>(KnowledgeBackupService&)>;

    void enqueue(Job job);
    static QCoro::Task<JobDone> runAfter(std::optional<SharedTask<JobDone>> previous,
                                         QPointer<KnowledgeBackupService> service, Job job);
    static QCoro::Task<std::optional<Found>> nothingFoundAfter(SharedTask<JobDone> reading);
    void removeWorkingCopy();
    void publish(const KnowledgeBackupSettings& changed);
    void setWorking(bool working);
    void cancelScheduled();

    DefaultsStore& defaults_;
    QString directory_;
    KnowledgeBackupSettings settings_;
    bool isWorking_ = false;
    // A backup run waiting to start.
    std::optional<std::stop_source> scheduled_;
    // The last job queued: the next one waits for it.
    std::optional<SharedTask<JobDone>> current_;
};
