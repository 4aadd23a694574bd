#include "Services/Transcription/FileTranscriptionJob.h"

#include "Models/LanguageCycleSettings.h"
#include "Platform/Speech/SpeechAudioLoader.h"
#include "Services/HistoryAudioStorageError.h"
#include "Services/HistoryService.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionFileCopy.h"
#include "Services/Transcription/TranscriptionFileCopyError.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/DescribedError.h"
#include "Utilities/WorkerThread.h"

#include <QSet>
#include <QTimer>
#include <QUrl>

namespace {

QSet<FileTranscriptionJob*>& runningJobs()
{
    static QSet<FileTranscriptionJob*> jobs;
    return jobs;
}

QString copyFailureMessage(FileTranscriptionJob::Origin origin, const std::exception_ptr& failure)
{
    TranscriptionFileCopyError::Stage stage = TranscriptionFileCopyError::Stage::copying;
    try {
        std::rethrow_exception(failure);
    } catch (const TranscriptionFileCopyError& error) {
        stage = error.stage();
    } catch (...) {
    }
    const QString description = describedError(failure);
    if (origin == FileTranscriptionJob::Origin::chosen) {
        return QStringLiteral("Could not prepare the selected file: ") + description;
    }
    if (stage == TranscriptionFileCopyError::Stage::opening) {
        return QStringLiteral("Could not open the dropped file: ") + description;
    }
    return QStringLiteral("Could not read the dropped file: ") + description;
}

QString transcriptionFailureMessage(const std::exception_ptr& failure)
{
    return QStringLiteral("Tarvik could not transcribe this file: ") + describedError(failure);
}

}

QPointer<FileTranscriptionJob> FileTranscriptionJob::start(const Services& services, const QString& file, Origin origin)
{
    auto* job = new FileTranscriptionJob(services, file, origin);
    // Started from the event loop, so whoever started it has connected to its signals first.
    QTimer::singleShot(0, job, [job] { job->run(); });
    return job;
}

FileTranscriptionJob::FileTranscriptionJob(const Services& services, QString file, Origin origin)
    : services_(services)
    , file_(std::move(file))
    , origin_(origin)
{
    runningJobs().insert(this);
}

FileTranscriptionJob::~FileTranscriptionJob()
{
    runningJobs().remove(this);
}

void FileTranscriptionJob::removeWorkingCopiesAtQuit()
{
    for (FileTranscriptionJob* job : std::as_const(runningJobs())) {
        if (job->copy_) {
            job->copy_->remove();
        }
    }
}

// Each wait's work and task are made before its try block: GCC 12 destroys locals of a try block
// that spans a co_await, and temporaries of the co_await itself, twice.
QCoro::Task<> FileTranscriptionJob::run()
{
    std::exception_ptr failure;
    try {
        // Made here, before the copying, so that a quit during it finds the copy to remove.
        copy_ = TranscriptionFileCopy::prepare(file_, services_.temporaryRoot);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        std::function<bool()> filling = [copy = copy_] {
            copy->fill();
            return true;
        };
        QCoro::Task<bool> filled = WorkerThread::run<bool>(std::move(filling));
        try {
            co_await std::move(filled);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        emit failed(copyFailureMessage(origin_, failure));
    } else {
        hasStarted_ = true;
        emit started();
        QCoro::Task<> transcribing = transcribe();
        co_await std::move(transcribing);
    }
    end();
}

QCoro::Task<> FileTranscriptionJob::transcribe()
{
    TranscriptionManager& manager = services_.manager;
    const QString selectedModel =
        services_.defaults.stringValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey))
            .value_or(QString());
    const QString path = copy_->path();
    std::exception_ptr failure;

    if (!selectedModel.isEmpty() && (!manager.isInitialized() || manager.currentModelVariant() != selectedModel)) {
        QCoro::Task<> loading = manager.loadModel(selectedModel);
        try {
            co_await std::move(loading);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            emit failed(transcriptionFailureMessage(failure));
            co_return;
        }
    }

    QCoro::Task<QString> transcribing =
        manager.transcribe(path, LanguageCycleSettings::activeLanguage(services_.defaults), std::nullopt);
    QString text;
    try {
        text = co_await std::move(transcribing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        emit failed(transcriptionFailureMessage(failure));
        co_return;
    }
    text_ = text;
    emit textArrived(text);

    std::function<double()> readDuration = [path] { return Speech::loadSoundDuration(path.toStdString()); };
    QCoro::Task<double> reading = WorkerThread::run<double>(std::move(readDuration));
    double duration = 0;
    try {
        duration = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        emit failed(transcriptionFailureMessage(failure));
        co_return;
    }
    QCoro::Task<> storing = store(text, duration);
    co_await std::move(storing);
}

QCoro::Task<> FileTranscriptionJob::store(const QString& text, double duration)
{
    const std::optional<QUuid> entry = services_.history.addItem(text, duration);
    // A text that cleans to nothing makes no entry, so it needs no audio copy either.
    if (!entry) {
        co_return;
    }
    QCoro::Task<QUrl> copying = services_.history.storeAudioForHistory(QUrl::fromLocalFile(copy_->path()), *entry);
    std::optional<QUrl> audio;
    try {
        audio = co_await std::move(copying);
    } catch (const HistoryAudioStorageError&) {
        // The entry stays without its recording.
    }
    if (audio) {
        services_.history.attachAudio(*entry, *audio);
    }
}

void FileTranscriptionJob::end()
{
    copy_.reset();
    emit finished();
    deleteLater();
}
