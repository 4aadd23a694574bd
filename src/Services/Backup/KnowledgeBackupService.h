#pragma once

#include "Services/Backup/KnowledgeBackup.h"
#include "Services/Backup/KnowledgeBackupGit.h"
#include "Services/Backup/KnowledgeBackupSettings.h"
#include "Utilities/SharedTask.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class DefaultsStore;
class DictionaryService;
class KnowledgeBackupError;
class KnowledgeStore;
class LearningStore;

// Keeps the knowledge-backup settings for the knowledge page and runs the backup's work as jobs,
// one after another in the order they were asked for.
//
//     auto& backup = KnowledgeBackupService::shared();
//     backup.setRemote(address);          // a new address pauses the backup until it is agreed to
//     if (backup.needsConsent()) { ... }  // ask, then backup.enable()
//     const auto found = co_await backup.latestBackup(); // after every job queued before it
//     if (found) backup.restore(*found);
//
// A backup run sends the notes, the learning state and the dictionary to the agreed repository
// (see KnowledgeBackupRepository), only while the backup is allowed and only when they changed
// since the last one sent. Changes of the stores bring a run about a minute after the last of
// them; a failed run is tried again a quarter of an hour later. Main thread only.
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

    // The stores a backup carries and a restore replaces.
    struct Stores {
        KnowledgeStore& knowledge;
        LearningStore& learning;
        DictionaryService& dictionary;
    };

    // The time, and a wait for a span of it; tests give a clock of their own.
    struct Clock {
        static Clock system();

        std::function<QDateTime()> now;
        std::function<QCoro::Task<>(std::chrono::milliseconds)> sleep;
    };

    // A run follows the last change of the stores after this long.
    static constexpr std::chrono::seconds changeDelay {60};
    // A failed run is tried again after this long.
    static constexpr std::chrono::seconds retry {900};

    // directory is the local working copy of the repository.
    KnowledgeBackupService(DefaultsStore& defaults, QString directory, Stores stores,
                           KnowledgeBackupGit::Options git = {}, Clock clock = Clock::system(),
                           QObject* parent = nullptr);

    // On the app's defaults store, with the folder "Backup" of the data folder; made on first use.
    static KnowledgeBackupService& shared();

    const KnowledgeBackupSettings& settings() const;
    // True while a queued job runs.
    bool isWorking() const;
    // No address agreed to yet, or not the current one; whether the backup is on plays no part.
    bool needsConsent() const;
    // The host of the current address, for display.
    QString host() const;

    // Called once when launching has finished: from then on changes of the stores bring a run,
    // and one is scheduled now when the backup is allowed.
    void start();
    // Called when the user agrees to send the knowledge to the current address: turns the backup
    // on for it and queues a run.
    void enable();
    // Stores a new address (trimmed) and forgets the last backup made to the old one. The backup
    // stays on but paused until the user agrees to the new address; the old working copy goes.
    // The same address again does nothing.
    void setRemote(const QString& address);
    // Turns the backup off, withdraws the agreement and removes the working copy.
    void disable();
    // Queues a backup now, in place of one waiting to start.
    void backUpNow();
    // The newest backup, once every job queued before this one has run; nothing when there is
    // none or it cannot be read.
    QCoro::Task<std::optional<Found>> latestBackup();
    // Replaces the notes, the learning state and the dictionary with the backup's; the history
    // and the kept samples stay.
    void restore(const Found& found);

signals:
    void settingsChanged();
    void isWorkingChanged();

private:
    struct JobDone { };
    // What a run sent, recorded once it is through.
    struct Sent {
        QString digest;
        QDateTime date;
    };
    // Given the service, which exists while it runs. A failed backup belongs in
    // `settings().lastError`; whatever a job throws all the same ends it.
    using Job = std::function<QCoro::Task<>(KnowledgeBackupService&)>;

    void enqueue(Job job);
    static QCoro::Task<JobDone> runAfter(std::optional<SharedTask<JobDone>> previous,
                                         QPointer<KnowledgeBackupService> service, Job job);
    static QCoro::Task<std::optional<Found>> foundAfter(SharedTask<JobDone> reading,
                                                        std::shared_ptr<std::optional<Found>> found);
    void removeWorkingCopy();
    // The backup step of a run, as a queued job.
    static QCoro::Task<> backUp(KnowledgeBackupService& service);
    // Sends the stores to the address when they changed since the last backup sent; nothing when
    // they did not. Touches the service only before its first wait.
    QCoro::Task<std::optional<Sent>> sendChanges(QString remote);
    static QCoro::Task<> readNewest(KnowledgeBackupService& service, std::shared_ptr<std::optional<Found>> found);
    void finishRun(const QString& remote, const std::optional<Sent>& sent,
                   const std::optional<KnowledgeBackupError>& failure);
    KnowledgeBackup::Contents contents() const;
    // A run after the span, in place of one waiting to start.
    void schedule(std::chrono::milliseconds after);
    static QCoro::Task<> runLater(QPointer<KnowledgeBackupService> service, std::stop_token stop,
                                  std::chrono::milliseconds after);
    void storesChanged();
    void publish(const KnowledgeBackupSettings& changed);
    void setWorking(bool working);
    void cancelScheduled();

    DefaultsStore& defaults_;
    QString directory_;
    Stores stores_;
    KnowledgeBackupGit::Options git_;
    Clock clock_;
    // The subscriptions to the stores' changes, made by start().
    std::vector<QMetaObject::Connection> observers_;
    KnowledgeBackupSettings settings_;
    bool isWorking_ = false;
    // A backup run waiting to start.
    std::optional<std::stop_source> scheduled_;
    // The last job queued: the next one waits for it.
    std::optional<SharedTask<JobDone>> current_;
};
