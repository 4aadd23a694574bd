#pragma once

#include "Utilities/AppEnvironment.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <stop_token>

class DefaultsStore;
class QNetworkAccessManager;
struct AIModelSource;

// Speech models on this computer, per variant: their downloads from the public model repository
// with the published progress of each (1.0 once complete or found on disk), whether one is
// downloading and why it failed; the on-disk check the recorder and the warm-up ask; and the
// removal of a model's files.
//
//     ModelDownloadService::shared().downloadModel("openai_whisper-base.en");   // watch the maps
//     if (service.isModelDownloaded("openai_whisper-base.en")) ...
//     const QString status = co_await service.deleteModel("openai_whisper-base.en");
//
// Main thread only; nothing is kept across launches: the scan finds what is on disk again.
// Whisper files land in the variant's folder with a manifest written last. A Parakeet model is
// fetched and converted to its 8-bit encoder beside its version's folder and moved into place
// whole, so the scan, which counts any entry there, never finds half a model.
class ModelDownloadService : public QObject {
    Q_OBJECT

public:
    // Scans the disk as soon as the event loop runs.
    ModelDownloadService(DefaultsStore& defaults, QString dataDirectory, QObject* parent = nullptr);
    ~ModelDownloadService() override;

    static ModelDownloadService& shared();

    // 0.0 to 1.0 per variant; a variant without an entry was not touched since the last scan.
    const QHash<QString, double>& downloadProgress() const { return downloadProgress_; }
    const QHash<QString, QString>& downloadError() const { return downloadError_; }
    bool isDownloading(const QString& variant) const { return isDownloading_.value(variant, false); }
    bool isAnyDownloading() const
    {
        return std::any_of(isDownloading_.cbegin(), isDownloading_.cend(), [](bool running) { return running; });
    }
    // A download of the variant is under way. Unlike isDownloading, this stays true through the
    // clean-up and pause before a retry, and turns false only once the download has ended.
    bool isActive(const QString& variant) const { return activeTasks_.contains(variant); }

    // The setting that holds the model repository's address; files are fetched from
    // <address>/<owner>/<name>/resolve/<revision>/<file>.
    static inline const QString repositoryAddressKey = QStringLiteral("modelRepositoryAddress");
    static inline const QString defaultRepositoryAddress = QStringLiteral("https://huggingface.co");
    // Between a failure on duplicate model files and the one retry.
    static constexpr int retryPauseMilliseconds = 2000;

    // Starts the variant's download and returns at once; the outcome shows in the maps. Nothing
    // happens while the variant is already downloading, including the pause before a retry.
    void downloadModel(const QString& variant);
    // Stops the variant's download, resets its published state and removes its files.
    void cancelDownload(const QString& variant);

    // Whether the disk was scanned since the service started; until then the progress map does
    // not yet show the models already on disk.
    bool hasScannedDisk() const { return hasScannedDisk_; }
    // Reads the disk on every call.
    bool isModelDownloaded(const QString& variant) const;
    // Replaces the progress with 1.0 for every model found on disk.
    QCoro::Task<> refreshDownloadedModels();
    // Removes every folder of the variant; answers a status line for the user or the log.
    QCoro::Task<QString> deleteModel(QString variant);

    // A Whisper folder holds a ggml model file with a readable header, the manifest a finished
    // download writes last, and files (hidden ones not counted) of at least 80 % of the
    // expected size.
    static bool isWhisperModelComplete(const QString& folder, qint64 expectedSize);
    // The regular files below the folder, hidden ones and symbolic links not counted.
    static qint64 calculateDirectorySize(const QString& folder);
    static QString formatBytes(qint64 bytes);

    // The manifest a completed Whisper download leaves in its folder.
    static inline const QString manifestFileName = QStringLiteral("config.json");

signals:
    void downloadProgressChanged();
    void downloadErrorChanged();
    void isDownloadingChanged();

private:
    // The running download of each variant, stopped through its source.
    using ActiveTask = std::shared_ptr<std::stop_source>;

    void downloadParakeetModel(const QString& variant);
    ActiveTask registerTask(const QString& variant);
    void finishTask(const QString& variant, const ActiveTask& task);
    QCoro::Task<> runWhisperDownload(QString variant, ActiveTask task);
    QCoro::Task<> runParakeetDownload(QString variant, ActiveTask task);
    QCoro::Task<> fetchWhisperModel(QString variant, std::stop_token cancellation);
    QCoro::Task<> fetchParakeetModel(QString variant, std::stop_token cancellation);
    QCoro::Task<> fetchFiles(AIModelSource source, QString folder, QString variant, std::stop_token cancellation);
    QCoro::Task<> cleanUpCancelled(QString variant);
    AIModelSource downloadSource(const QString& variant) const;
    QUrl fileAddress(const AIModelSource& source, const QString& file) const;

    void scanWhisperModels(const QString& folder, QSet<QString>& found) const;
    // The version's folder, which holds a model only once it is converted and complete.
    QString parakeetFolder(const QString& variant) const;
    // Beside it, where a download and its conversion happen until the folder moves into place.
    QString parakeetStagingFolder(const QString& variant) const;

    void setProgress(const QString& variant, double progress);
    void setError(const QString& variant, const QString& error);
    void clearError(const QString& variant);
    void setDownloading(const QString& variant, bool downloading);

    DefaultsStore& defaults_;
    QString dataDirectory_;
    QHash<QString, double> downloadProgress_;
    bool hasScannedDisk_ = false;
    QHash<QString, QString> downloadError_;
    QHash<QString, bool> isDownloading_;
    QHash<QString, ActiveTask> activeTasks_;
    std::unique_ptr<QNetworkAccessManager> network_;
};
