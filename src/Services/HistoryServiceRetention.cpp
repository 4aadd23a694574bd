#include "Services/HistoryAudioStorageError.h"
#include "Services/HistoryService.h"
#include "Services/OrphanedAudio.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/FileContentsCopy.h"
#include "Utilities/PrivateJSONFile.h"
#include "Utilities/WorkerThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QTimeZone>
#include <algorithm>
#include <utility>

namespace {

std::optional<QString> localPath(const std::optional<QUrl>& url)
{
    return url && url->isLocalFile() ? std::optional(url->toLocalFile()) : std::nullopt;
}

// The copy's file, made empty and for the user only before the copying begins, so that a quit
// finds it under its name whatever the copy has reached. Quick: the main thread makes it.
QString makeEmptyCopy(const QUrl& source, const QString& folder)
{
    if (!source.isLocalFile()) {
        throw HistoryAudioStorageError(QStringLiteral("“%1” is not a file on this computer.").arg(source.toString()));
    }
    try {
        PrivateJSONFile::makeFolders(folder);
    } catch (const PrivateJSONFile::WriteError&) {
        throw HistoryAudioStorageError(QStringLiteral("The folder “%1” could not be created.").arg(folder));
    }
    const QString path = QDir(folder).filePath(FileContentsCopy::nameFor(source.toLocalFile()));
    if (const std::optional<QString> reason = FileContentsCopy::makeEmpty(path)) {
        throw HistoryAudioStorageError(QStringLiteral("“%1” could not be created: %2").arg(path, *reason));
    }
    return path;
}

// Touches no state of the service: it runs on a worker thread. A failed copy is removed.
void fillCopy(const QString& sourcePath, const QString& destination)
{
    if (const std::optional<FileContentsCopy::Failure> failure = FileContentsCopy::fill(sourcePath, destination)) {
        QFile::remove(destination);
        throw HistoryAudioStorageError(QStringLiteral("“%1” could not be copied: %2").arg(sourcePath, failure->reason));
    }
}
}

QCoro::Task<QUrl> HistoryService::storeAudioForHistory(QUrl source, std::optional<QUuid> entry)
{
    const QString destination = makeEmptyCopy(source, historyAudioDirectory());
    auto isMade = std::make_shared<std::atomic<bool>>(false);
    audioCopiesUnderWay_.push_back({destination, entry, isMade});
    // A long video takes long to copy, and the window's thread must not wait for it.
    std::function<QUrl()> copying = [sourcePath = source.toLocalFile(), destination, isMade] {
        fillCopy(sourcePath, destination);
        isMade->store(true);
        return QUrl::fromLocalFile(destination);
    };
    QCoro::Task<QUrl> copied = WorkerThread::run<QUrl>(std::move(copying));
    const QPointer<HistoryService> self(this);
    std::exception_ptr failure;
    QUrl copy;
    try {
        copy = co_await std::move(copied);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        std::erase_if(self->audioCopiesUnderWay_,
                      [&](const AudioCopyUnderWay& underWay) { return underWay.path == destination; });
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return copy;
}

HistoryItem* HistoryService::itemKeepingAudio(const QUuid& id)
{
    if (recordingRetention_ == RecordingRetention::none) {
        return nullptr;
    }
    const auto found =
        std::find_if(items_.begin(), items_.end(), [&](const HistoryItem& item) { return item.id == id; });
    return found != items_.end() ? &*found : nullptr;
}

void HistoryService::attachAudio(const QUuid& id, const QUrl& audioFileURL)
{
    HistoryItem* item = itemKeepingAudio(id);
    if (item == nullptr) {
        if (const auto path = localPath(audioFileURL)) {
            removeFiles({*path});
        }
        return;
    }
    item->audioFileURL = audioFileURL;
    saveHistory();
    emit itemsChanged();
}

void HistoryService::finishAudioCopiesAtQuit()
{
    for (const AudioCopyUnderWay& copy : std::exchange(audioCopiesUnderWay_, {})) {
        if (copy.isMade->load() && copy.entry && itemKeepingAudio(*copy.entry) != nullptr) {
            attachAudio(*copy.entry, QUrl::fromLocalFile(copy.path));
        } else {
            // Here, not in a background job: the process ends before the pool would run one.
            folders_.removeFile(copy.path);
        }
    }
}

void HistoryService::setRetention(DictationRetention dictations, RecordingRetention recordings)
{
    dictationRetention_ = dictations;
    recordingRetention_ = recordings;
    emit retentionChanged();
    defaults_.setValue(QString::fromLatin1(dictationRetentionKey), toRaw(dictations));
    defaults_.setValue(QString::fromLatin1(recordingRetentionKey), toRaw(recordings));
    applyRetention(clock_());
}

HistoryRetentionPlan HistoryService::retentionPlan(DictationRetention dictations, RecordingRetention recordings,
                                                   const QDateTime& now) const
{
    return HistoryRetentionPlan::make(items_, dictations, recordings, now, QTimeZone::systemTimeZone());
}

void HistoryService::applyRetention(const QDateTime& now)
{
    const HistoryRetentionPlan plan = retentionPlan(dictationRetention_, recordingRetention_, now);
    if (!plan.removesNothing()) {
        QStringList files;
        for (HistoryItem& item : items_) {
            if (!plan.expiredAudio.contains(item.id)) {
                continue;
            }
            if (const auto path = localPath(item.audioFileURL)) {
                files.append(*path);
            }
            item.audioFileURL.reset();
        }
        QSet<QUuid> removed;
        for (const HistoryItem& item : items_) {
            if (!plan.expiredItems.contains(item.id)) {
                continue;
            }
            removed.insert(item.id);
            if (const auto path = localPath(item.audioFileURL)) {
                files.append(*path);
            }
        }
        std::erase_if(items_, [&](const HistoryItem& item) { return removed.contains(item.id); });
        saveHistory();
        emit itemsChanged();
        removeFiles(files);
        notifyRemoved(removed);
    }
    removeOrphanedAudio(now);
}

void HistoryService::removeAudioFileIfNeeded(const HistoryItem& item) const
{
    if (const auto path = localPath(item.audioFileURL)) {
        folders_.removeFile(*path);
    }
}

void HistoryService::removeFiles(const QStringList& paths) const
{
    if (paths.isEmpty()) {
        return;
    }
    QThreadPool::globalInstance()->start([folders = folders_, paths] {
        for (const QString& path : paths) {
            folders.removeFile(path);
        }
    });
}

// The hour's margin in the orphan rule spares a recording still being written, or one whose
// dictation has not been added yet.
void HistoryService::removeOrphanedAudio(const QDateTime& now) const
{
    if (!sweepsOrphans_) {
        return;
    }
    QSet<QString> referenced = unreadableRecordings_;
    for (const HistoryItem& item : items_) {
        if (const auto path = localPath(item.audioFileURL)) {
            referenced.insert(QDir::cleanPath(*path));
        }
    }
    QThreadPool::globalInstance()->start([folders = folders_, referenced, keptHistories = unreadableHistories_, now] {
        for (const QString& path : OrphanedAudio::files(folders.directories(), referenced, now)) {
            const QString name = QFileInfo(path).fileName();
            if (std::none_of(keptHistories.cbegin(), keptHistories.cend(),
                             [&](const KeptHistoryText& kept) { return kept.names(name); })) {
                folders.removeFile(path);
            }
        }
    });
}
