#include "Models/AIModel.h"
#include "Models/AIModelSource.h"
#include "Platform/Speech/Parakeet/ParakeetInt8Conversion.h"
#include "Services/ModelDownloadError.h"
#include "Services/ModelDownloadService.h"
#include "Services/ModelFileDownload.h"
#include "Utilities/CancellationError.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/DescribedError.h"
#include "Utilities/LinkSafeRemoval.h"
#include "Utilities/ModelStorage.h"
#include "Utilities/PlainFolderName.h"
#include "Utilities/PrivateJSONFile.h"
#include "Utilities/StandardOutput.h"
#include "Utilities/WorkerThread.h"

#include <QCoroTimer>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <exception>

namespace {

// A running download never shows 1.0, which the views read as installed.
constexpr double runningProgressLimit = 0.99;

const QString multipleModelsMarker = QStringLiteral("Multiple models found");

// The ggml files in a Whisper variant's folder, or to be fetched into it; one at most may be.
QStringList candidateModelFiles(const QString& folder, const QStringList& fetched)
{
    QStringList names = QDir(folder).entryList({QStringLiteral("*.bin")}, QDir::Files);
    for (const QString& name : fetched) {
        if (name.endsWith(QLatin1String(".bin")) && !names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

// Every name becomes one file directly inside its variant's folder, never anywhere else.
void requirePlainFileNames(const QStringList& files)
{
    for (const QString& file : files) {
        if (!PlainFolderName::isPlain(file)) {
            throw ModelDownloadError(
                QStringLiteral("The model file \"%1\" cannot be stored: its name is not a plain file name.").arg(file));
        }
    }
}

// How a piece of work ended: with the error it threw, or none when it succeeded. (A task cannot
// answer an exception_ptr itself, since it keeps its own error in the same kind of slot.)
struct Ending {
    std::exception_ptr failure;
};

QCoro::Task<Ending> endingOf(QCoro::Task<> work)
{
    Ending ending;
    try {
        co_await work;
    } catch (...) {
        ending.failure = std::current_exception();
    }
    co_return ending;
}

bool isMultipleModelsFailure(const std::exception_ptr& failure)
{
    return describedError(failure).contains(multipleModelsMarker);
}

}

void ModelDownloadService::downloadModel(const QString& variant)
{
    if (isDownloading(variant) || activeTasks_.contains(variant)) {
        return;
    }
    if (AIModel::engineKind(variant, defaults_) == TranscriptionEngineKind::parakeet) {
        downloadParakeetModel(variant);
        return;
    }
    setDownloading(variant, true);
    setProgress(variant, 0.0);
    clearError(variant);
    ModelStorage::ensureWhisperModelsDirectory(AIModel::modelRepositoryFor(variant, defaults_), dataDirectory_);
    StandardOutput::writeLine(QStringLiteral("⬇️ Starting download of Whisper model ") + variant);
    runWhisperDownload(variant, registerTask(variant));
}

void ModelDownloadService::downloadParakeetModel(const QString& variant)
{
    setDownloading(variant, true);
    setProgress(variant, 0.0);
    clearError(variant);
    StandardOutput::writeLine(QStringLiteral("⬇️ Starting download of Parakeet model ") + variant);
    runParakeetDownload(variant, registerTask(variant));
}

ModelDownloadService::ActiveTask ModelDownloadService::registerTask(const QString& variant)
{
    auto task = std::make_shared<std::stop_source>();
    activeTasks_.insert(variant, task);
    return task;
}

void ModelDownloadService::finishTask(const QString& variant, const ActiveTask& task)
{
    if (activeTasks_.value(variant) == task) {
        activeTasks_.remove(variant);
    }
}

void ModelDownloadService::cancelDownload(const QString& variant)
{
    if (const ActiveTask task = activeTasks_.take(variant)) {
        task->request_stop();
        StandardOutput::writeLine(QStringLiteral("Cancelled download task for ") + variant);
    }
    setDownloading(variant, false);
    setProgress(variant, 0.0);
    clearError(variant);
    cleanUpCancelled(variant);
}

QCoro::Task<> ModelDownloadService::cleanUpCancelled(QString variant)
{
    const QString status = co_await deleteModel(variant);
    StandardOutput::writeLine(QStringLiteral("🗑️ Cleaned up partial download: ") + status);
}

QCoro::Task<> ModelDownloadService::runWhisperDownload(QString variant, ActiveTask task)
{
    const std::stop_token cancelled = task->get_token();
    std::exception_ptr failure = (co_await endingOf(fetchWhisperModel(variant, cancelled))).failure;
    if (cancelled.stop_requested()) {
        if (failure) {
            StandardOutput::writeLine(QStringLiteral("Download cancelled for ") + variant);
        }
        co_return;
    }
    if (!failure) {
        StandardOutput::writeLine(QStringLiteral("Model downloaded successfully"));
        setDownloading(variant, false);
        setProgress(variant, 1.0);
        finishTask(variant, task);
        co_return;
    }
    StandardOutput::writeLine(QStringLiteral("❌ Download of %1 failed: %2").arg(variant, describedError(failure)));
    if (!isMultipleModelsFailure(failure)) {
        setDownloading(variant, false);
        setProgress(variant, 0.0);
        setError(variant, describedError(failure) + QStringLiteral("\n\n(Try Trash icon to clean cache)"));
        finishTask(variant, task);
        co_return;
    }

    StandardOutput::writeLine(QStringLiteral("⚠️ Multiple models detected. Cleaning cache and retrying..."));
    setError(variant, QStringLiteral("Cleaning duplicates..."));
    const QString status = co_await deleteModel(variant);
    StandardOutput::writeLine(QStringLiteral("🧹 Cleanup result: ") + status);
    co_await QCoro::sleepFor(std::chrono::milliseconds(retryPauseMilliseconds));
    if (cancelled.stop_requested()) {
        co_return;
    }
    setError(variant, QStringLiteral("Retrying download..."));
    failure = (co_await endingOf(fetchWhisperModel(variant, cancelled))).failure;
    if (cancelled.stop_requested()) {
        co_return;
    }
    setDownloading(variant, false);
    if (!failure) {
        StandardOutput::writeLine(QStringLiteral("✅ Model downloaded successfully after cleanup"));
        setProgress(variant, 1.0);
        clearError(variant);
    } else {
        StandardOutput::writeLine(QStringLiteral("❌ Retry failed: ") + describedError(failure));
        setProgress(variant, 0.0);
        setError(variant,
                 QStringLiteral("Error: ") + describedError(failure)
                     + QStringLiteral("\n\nTry clicking the trash icon to manually clean cache."));
    }
    finishTask(variant, task);
}

QCoro::Task<> ModelDownloadService::runParakeetDownload(QString variant, ActiveTask task)
{
    const std::stop_token cancelled = task->get_token();
    const std::exception_ptr failure = (co_await endingOf(fetchParakeetModel(variant, cancelled))).failure;
    if (cancelled.stop_requested()) {
        if (failure) {
            StandardOutput::writeLine(QStringLiteral("Parakeet download cancelled for ") + variant);
        }
        co_return;
    }
    setDownloading(variant, false);
    if (!failure) {
        StandardOutput::writeLine(QStringLiteral("Parakeet model downloaded successfully"));
        setProgress(variant, 1.0);
    } else {
        StandardOutput::writeLine(
            QStringLiteral("❌ Parakeet download of %1 failed: %2").arg(variant, describedError(failure)));
        setProgress(variant, 0.0);
        setError(variant, describedError(failure));
    }
    finishTask(variant, task);
}

QCoro::Task<> ModelDownloadService::fetchWhisperModel(QString variant, std::stop_token cancellation)
{
    const AIModelSource source = downloadSource(variant);
    requirePlainFileNames(source.files);
    const auto folder =
        ModelStorage::whisperModelFolder(AIModel::modelRepositoryFor(variant, defaults_), variant, dataDirectory_);
    if (!folder) {
        throw ModelDownloadError(
            QStringLiteral("The speech model \"%1\" cannot be stored: its name is not a plain folder name.")
                .arg(variant));
    }
    const QStringList models = candidateModelFiles(*folder, source.files);
    if (models.size() > 1) {
        throw ModelDownloadError(
            QStringLiteral("%1 for %2: %3.").arg(multipleModelsMarker, variant, models.join(QStringLiteral(", "))));
    }
    co_await fetchFiles(source, *folder, variant, cancellation);
    const Json::json manifest = {
        {"repository", source.repository}, {"revision", source.revision}, {"files", source.files}};
    PrivateJSONFile::write(QByteArray::fromStdString(manifest.dump(2)), *folder + QLatin1Char('/') + manifestFileName,
                           false);
}

QCoro::Task<> ModelDownloadService::fetchParakeetModel(QString variant, std::stop_token cancellation)
{
    const AIModelSource source = downloadSource(variant);
    requirePlainFileNames(source.files);
    const QString staging = parakeetStagingFolder(variant);
    co_await fetchFiles(source, staging, variant, cancellation);

    std::function<bool()> convert = [folder = staging.toStdString()] {
        Speech::convertParakeetEncoderToInt8(folder);
        return true;
    };
    co_await WorkerThread::run<bool>(std::move(convert));
    if (cancellation.stop_requested()) {
        throw CancellationError();
    }
    // Whatever an earlier attempt left in the version's folder makes way for the whole model.
    const QString target = parakeetFolder(variant);
    if (!LinkSafeRemoval::remove(target) || !QDir().rename(staging, target)) {
        throw ModelDownloadError(QStringLiteral("The downloaded model could not be moved into %1.").arg(target));
    }
}

QCoro::Task<> ModelDownloadService::fetchFiles(AIModelSource source, QString folder, QString variant,
                                               std::stop_token cancellation)
{
    if (!QDir().mkpath(folder)) {
        throw ModelDownloadError(QStringLiteral("Could not create the folder %1.").arg(folder));
    }
    const qint64 expectedSize = AIModel::expectedSize(variant, defaults_);
    qint64 completed = 0;
    for (const QString& file : std::as_const(source.files)) {
        const QString destination = folder + QLatin1Char('/') + file;
        ModelFileDownload::ProgressHandler onProgress = [this, variant, cancellation, completed,
                                                         expectedSize](qint64 received, qint64 total) {
            // A cancelled download was reset already; a late report must not bring it back.
            if (cancellation.stop_requested()) {
                return;
            }
            const double whole = static_cast<double>(std::max(expectedSize, completed + total));
            setProgress(variant, std::min(runningProgressLimit, static_cast<double>(completed + received) / whole));
        };
        co_await ModelFileDownload::fetch(*network_, fileAddress(source, file), destination, std::move(onProgress),
                                          cancellation);
        completed += QFileInfo(destination).size();
    }
}

AIModelSource ModelDownloadService::downloadSource(const QString& variant) const
{
    if (auto source = AIModelSource::forVariant(variant, defaults_)) {
        return *source;
    }
    // Like a model the user added: its ggml file named after it, from the default repository.
    return {AIModel::defaultWhisperRepository, {variant + QStringLiteral(".bin")}, QStringLiteral("main")};
}

QUrl ModelDownloadService::fileAddress(const AIModelSource& source, const QString& file) const
{
    QUrl address(defaults_.stringValue(repositoryAddressKey).value_or(defaultRepositoryAddress));
    QString path = address.path();
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    address.setPath(path + source.repository + QStringLiteral("/resolve/") + source.revision + QLatin1Char('/') + file);
    return address;
}
