#pragma once

#include "Models/DictationFollowing.h"
#include "Models/DictationRetention.h"
#include "Models/HistoryItem.h"
#include "Models/HistoryRetentionPlan.h"
#include "Models/HistoryStatsEntry.h"
#include "Models/InterfaceSurface.h"
#include "Models/RecordingRetention.h"
#include "Services/HistoryAudioFolders.h"
#include "Services/KeptHistoryText.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DefaultsStore;

// The user's finished dictations and transcribed files, newest first, with the statistics that
// outlive them and the retention choices that prune them. Both lists are JSON arrays kept as data
// values in the defaults store, rewritten in full after every change; failures to store them are
// silent.
//
// Main thread only: every operation changes state, saves and signals there before it returns.
// Removed entries are announced on `AppSignals::historyItemsRemoved`. Recording files go at once
// when the user deletes entries, and in background jobs (which touch no state of the instance)
// when a dictation keeps no recording, when retention runs and when orphans are swept; only files
// directly in "Recordings" and "HistoryAudio" are ever removed.
class HistoryService : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::vector<HistoryItem> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(std::vector<HistoryStatsEntry> statsEntries READ statsEntries NOTIFY statsEntriesChanged)
    Q_PROPERTY(DictationRetention dictationRetention READ dictationRetention NOTIFY retentionChanged)
    Q_PROPERTY(RecordingRetention recordingRetention READ recordingRetention NOTIFY retentionChanged)

public:
    static constexpr const char* saveKey = "history_items";
    static constexpr const char* statsSaveKey = "history_stats_entries";
    // Stored values that failed to read are copied here (at most 3, oldest first) before a save
    // replaces them.
    static constexpr const char* unreadableItemsKey = "history_items_unreadable";
    static constexpr const char* unreadableStatsKey = "history_stats_entries_unreadable";
    // Set in a run whose settings file was set aside, or that kept aside a history it could not
    // read at all, so that the next start does not sweep either.
    static constexpr const char* sweepHeldKey = "history_sweep_held";
    static constexpr std::chrono::seconds retentionInterval = std::chrono::hours(1);

    using Clock = std::function<QDateTime()>;

    // Loads the statistics and the history, runs retention once and arms the hourly run. The
    // clock gives the time of every addition and every run; tests pass their own.
    HistoryService(DefaultsStore& defaults, const QString& directory, Clock clock = &QDateTime::currentDateTimeUtc,
                   QObject* parent = nullptr);

    // Over the app's defaults store and data folder.
    static HistoryService& shared();
    static QString defaultDirectory();

    const std::vector<HistoryItem>& items() const { return items_; }

    // Stores a dictation or transcribed file at the front, with its statistics entry, after the
    // one transcript clean-up. Returns the new item's identifier, or none when the cleaned text
    // is empty: then nothing is stored and the recording is left where it is.
    std::optional<QUuid> addItem(const QString& transcript, double duration,
                                 const std::optional<QUrl>& audioFileURL = std::nullopt,
                                 const std::optional<QString>& modelUsed = std::nullopt,
                                 std::optional<double> transcriptionTime = std::nullopt,
                                 const std::optional<HistoryStages>& stages = std::nullopt,
                                 const std::optional<QString>& applicationName = std::nullopt,
                                 const std::optional<QString>& bundleIdentifier = std::nullopt,
                                 std::optional<InterfaceSurface> surface = std::nullopt);

    // What the user finally kept; an empty lesson list keeps earlier lessons. An unknown
    // identifier changes nothing.
    void recordFinished(const QString& finished, const QStringList& lessons, const QUuid& id);
    // How following ended. A given surface replaces only an absent or general one.
    void recordFollowing(DictationFollowing following, std::optional<InterfaceSurface> surface, const QUuid& id);
    // Strips what was learned from edits (the finished text, lessons and following) from every
    // item; saves only when something changed and announces nothing.
    void removeLearningRecords();

    // Neither deletion touches the statistics.
    void deleteItem(const QUuid& id, bool deleteAudioFile);
    void clearAll();

    const std::vector<HistoryStatsEntry>& statsEntries() const { return statsEntries_; }
    // An entry dated exactly at `since` counts; no date counts every entry.
    qint64 totalWordCount() const;
    qsizetype transcriptionCount(const std::optional<QDateTime>& since = std::nullopt) const;
    double totalDuration(const std::optional<QDateTime>& since = std::nullopt) const;
    std::vector<HistoryStatsEntry> statsEntries(const QDateTime& since) const;

    QString recordingsDirectory() const { return folders_.recordingsDirectory(); }
    QString historyAudioDirectory() const { return folders_.historyAudioDirectory(); }

    // Copies a transcribed file into "HistoryAudio" under a new upper-case UUID with the
    // source's extension, on a worker thread, and gives back the copy; the source stays. Throws
    // `HistoryAudioStorageError` when the folder cannot be made or the copy fails, leaving nothing.
    // The copy is no entry: the caller adds the entry first, so that a quit during a long copy
    // keeps the transcript, names it here and attaches the copy to it when it is done; a quit
    // keeps the caller from that, and `finishAudioCopiesAtQuit` attaches it instead.
    QCoro::Task<QUrl> storeAudioForHistory(QUrl source, std::optional<QUuid> entry = std::nullopt);
    // Gives the entry its recording. A copy whose entry went meanwhile, or that the recording
    // retention keeps no more, is removed instead.
    void attachAudio(const QUuid& id, const QUrl& audioFileURL);
    // For quitting, once the worker threads had their time and the event loop has stopped, so no
    // caller of `storeAudioForHistory` resumes: each copy made for an entry is attached to it, and
    // every other copy is removed at once, one still being written too.
    void finishAudioCopiesAtQuit();

    DictationRetention dictationRetention() const { return dictationRetention_; }
    RecordingRetention recordingRetention() const { return recordingRetention_; }
    // Stores both choices and runs retention, even when they did not change.
    void setRetention(DictationRetention dictations, RecordingRetention recordings);
    // What the choices would remove from the current items at `now`; changes nothing.
    HistoryRetentionPlan retentionPlan(DictationRetention dictations, RecordingRetention recordings,
                                       const QDateTime& now) const;
    // Carries out the current choices' plan, then sweeps orphaned recordings.
    void applyRetention(const QDateTime& now);

signals:
    void itemsChanged();
    void statsEntriesChanged();
    void retentionChanged();

private:
    // The data value stored under the key; a value of another type comes in its stored form,
    // which reads as no list. None when nothing is stored.
    std::optional<QByteArray> storedBytes(const char* name) const;
    void loadHistory();
    void saveHistory();
    void loadStats();
    void saveStats();
    void migrateStatsIfNeeded(const std::vector<HistoryItem>& items);
    // Copies a stored value that failed to read aside under `unreadableKey`, once per distinct
    // value, keeping the 3 newest copies; whether this copy is new.
    bool keepUnreadable(const char* unreadableKey, const QByteArray& data);
    // Reads the copies of history values that failed to read for what the orphan sweep must spare.
    void noteUnreadableRecordings();
    void notifyRemoved(const QSet<QUuid>& ids);
    std::vector<HistoryStatsEntry> filteredStatsEntries(const std::optional<QDateTime>& since) const;
    // The item with the id, given stages built from its transcript when it had none.
    HistoryItem* itemWithStages(const QUuid& id);
    // The item with the id, when the recording retention lets it keep a recording.
    HistoryItem* itemKeepingAudio(const QUuid& id);

    // Runs on the calling thread; a failure is ignored.
    void removeAudioFileIfNeeded(const HistoryItem& item) const;
    // One background job removes the files one after another, ignoring failures.
    void removeFiles(const QStringList& paths) const;
    void removeOrphanedAudio(const QDateTime& now) const;

    DefaultsStore& defaults_;
    HistoryAudioFolders folders_;
    Clock clock_;
    std::vector<HistoryItem> items_;
    // Cleaned paths of the recordings named by entries that could not be read, which the sweep
    // counts as referenced, and the kept copies that do not read as a list at all, whose text
    // spares each file it names.
    QSet<QString> unreadableRecordings_;
    std::vector<KeptHistoryText> unreadableHistories_;
    // This run kept aside a history it could not read at all.
    bool keptUnreadableHistory_ = false;
    bool sweepsOrphans_ = true;
    std::vector<HistoryStatsEntry> statsEntries_;
    // A transcribed file's copy into "HistoryAudio" under way, and the entry it is for.
    struct AudioCopyUnderWay {
        QString path;
        std::optional<QUuid> entry;
        // Set by the worker once the whole file is copied.
        std::shared_ptr<std::atomic<bool>> isMade;
    };
    std::vector<AudioCopyUnderWay> audioCopiesUnderWay_;
    DictationRetention dictationRetention_;
    RecordingRetention recordingRetention_;
    QTimer retentionTimer_;
};
