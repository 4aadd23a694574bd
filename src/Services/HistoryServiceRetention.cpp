#include "Services/HistoryAudioStorageError.h"
#include "Services/HistoryService.h"
#include "Services/OrphanedAudio.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/PrivateJSONFile.h"
#include "Utilities/WorkerThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QTimeZone>
#include <algorithm>

namespace {

std::optional<QString> localPath(const std::optional<QUrl>& url)
{
    return url && url->isLocalFile() ? std::optional(url->toLocalFile()) : std::nullopt;
}

// Touches no state of the service: it runs on a worker thread.
QUrl copyTranscribedFile(const QUrl& source, const QString& folder)
{
    if (!source.isLocalFile()) {
        throw HistoryAudioStorageError(QStringLiteral("“%1” is not a file on this computer.").arg(source.toString()));
    }
    try {
        PrivateJSONFile::makeFolders(folder);
    } catch (const PrivateJSONFile::WriteError&) {
        throw HistoryAudioStorageError(QStringLiteral("The folder “%1” could not be created.").arg(folder));
    }
    const QString sourcePath = source.toLocalFile();
    const QString extension = QFileInfo(sourcePath).suffix();
    QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!extension.isEmpty()) {
        name += QLatin1Char('.') + extension;
    }
    const QString destination = QDir(folder).filePath(name);
    QFile file(sourcePath);
    if (!file.copy(destination)) {
        throw HistoryAudioStorageError(
            QStringLiteral("“%1” could not be copied: %2").arg(sourcePath, file.errorString()));
    }
    // The copy took the picked file's modes; in its private folder no one else saw it meanwhile.
    PrivateJSONFile::makePrivate(destination);
    return QUrl::fromLocalFile(destination);
}

}

QCoro::Task<QUrl> HistoryService::storeAudioForHistory(const QUrl& source) const
{
    // A long video takes long to copy, and the window's thread must not wait for it.
    std::function<QUrl()> copying = [source, folder = historyAudioDirectory()] {
        return copyTranscribedFile(source, folder);
    };
    return WorkerThread::run<QUrl>(std::move(copying));
}

void HistoryService::attachAudio(const QUuid& id, const QUrl& audioFileURL)
{
    const auto found =
        std::find_if(items_.begin(), items_.end(), [&](const HistoryItem& item) { return item.id == id; });
    if (found == items_.end() || recordingRetention_ == RecordingRetention::none) {
        if (const auto path = localPath(audioFileURL)) {
            removeFiles({*path});
        }
        return;
    }
    found->audioFileURL = audioFileURL;
    saveHistory();
    emit itemsChanged();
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
