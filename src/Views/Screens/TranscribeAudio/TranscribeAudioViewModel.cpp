#include "Views/Screens/TranscribeAudio/TranscribeAudioViewModel.h"

#include "Views/Screens/TranscribeAudio/TranscribableFiles.h"

TranscribeAudioViewModel::TranscribeAudioViewModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
    , nameFilters_(TranscribableFiles::chooserNameFilters())
{
    if (FileTranscriptionJob* running = services_.transcription.job()) {
        isTranscribing_ = running->hasStarted();
        setTranscript(running->text());
        follow(running);
    }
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
    if (FileTranscriptionJob* job = services_.transcription.start(file, origin)) {
        follow(job);
    }
}

void TranscribeAudioViewModel::follow(FileTranscriptionJob* job)
{
    connect(job, &FileTranscriptionJob::started, this, [this] {
        errorMessage_.clear();
        setTranscript(QString());
        isTranscribing_ = true;
        emit stateChanged();
    });
    connect(job, &FileTranscriptionJob::textArrived, this, [this](const QString& text) {
        setTranscript(text);
        emit stateChanged();
    });
    connect(job, &FileTranscriptionJob::failed, this, &TranscribeAudioViewModel::setError);
    connect(job, &FileTranscriptionJob::finished, this, [this] {
        isTranscribing_ = false;
        emit stateChanged();
    });
}

void TranscribeAudioViewModel::setTranscript(const QString& text)
{
    transcribedText_ = text;
    transcriptPassages_.setText(text);
}

void TranscribeAudioViewModel::setError(const QString& message)
{
    errorMessage_ = message;
    emit stateChanged();
}
