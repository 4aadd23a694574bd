#include "Views/Screens/TranscribeAudio/TranscribeAudioViewModel.h"

#include "Views/Screens/TranscribeAudio/TranscribableFiles.h"

TranscribeAudioViewModel::TranscribeAudioViewModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
    , nameFilters_(TranscribableFiles::chooserNameFilters())
{
}

TranscribeAudioViewModel::~TranscribeAudioViewModel() = default;

QString TranscribeAudioViewModel::panelTitle() const
{
    return isTranscribing_ ? QStringLiteral("Transcribing…") : QStringLiteral("Choose an audio or video file");
}

QString TranscribeAudioViewModel::panelSubtitle() const
{
    return isTranscribing_ ? QStringLiteral("This stays on your computer while Tarvik processes it.")
                           : QStringLiteral("Choose a file or drag one onto this panel.");
}

void TranscribeAudioViewModel::openFileChooser()
{
    if (isBusy() || showFileImporter_) {
        return;
    }
    showFileImporter_ = true;
    emit showFileImporterChanged();
}

void TranscribeAudioViewModel::fileChooserClosed(const QList<QUrl>& files)
{
    if (showFileImporter_) {
        showFileImporter_ = false;
        emit showFileImporterChanged();
    }
    if (files.isEmpty() || isBusy()) {
        return;
    }
    const QUrl& file = files.first();
    if (!file.isLocalFile()) {
        setError(QStringLiteral("Could not open the selected file: “%1” is not a file on this computer.")
                     .arg(file.toString()));
        return;
    }
    setError(QString());
    startJob(file.toLocalFile(), FileTranscriptionJob::Origin::chosen);
}

bool TranscribeAudioViewModel::dropFiles(const QList<QUrl>& items)
{
    if (isBusy()) {
        return false;
    }
    if (const std::optional<QString> file = TranscribableFiles::firstDropped(items)) {
        startJob(*file, FileTranscriptionJob::Origin::dropped);
    }
    return true;
}

void TranscribeAudioViewModel::copyTranscript()
{
    services_.copy(transcribedText_);
}

void TranscribeAudioViewModel::pasteTranscript()
{
    services_.paste();
}

void TranscribeAudioViewModel::startJob(const QString& file, FileTranscriptionJob::Origin origin)
{
    job_ = FileTranscriptionJob::start(services_.job, file, origin);
    connect(job_, &FileTranscriptionJob::started, this, [this] {
        errorMessage_.clear();
        transcribedText_.clear();
        isTranscribing_ = true;
        emit stateChanged();
    });
    connect(job_, &FileTranscriptionJob::textArrived, this, [this](const QString& text) {
        transcribedText_ = text;
        emit stateChanged();
    });
    connect(job_, &FileTranscriptionJob::failed, this, &TranscribeAudioViewModel::setError);
    connect(job_, &FileTranscriptionJob::finished, this, [this] {
        job_.clear();
        isTranscribing_ = false;
        emit stateChanged();
    });
}

void TranscribeAudioViewModel::setError(const QString& message)
{
    errorMessage_ = message;
    emit stateChanged();
}
