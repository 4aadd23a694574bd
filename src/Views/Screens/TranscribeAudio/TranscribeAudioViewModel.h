#pragma once

#include "Services/Transcription/FileTranscriptionJob.h"
#include "Services/Transcription/RunningFileTranscription.h"
#include "Views/Screens/TranscribeAudio/TranscriptPassages.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The "Transcribe a file" page: the user picks an audio or video file in the chooser or drops
// one on the panel, and the page shows its transcript with Copy and Paste while the job files it
// in the history. What the page shows follows from three values: whether a transcription runs,
// the transcript, and the error message.
//
// The job outlives the page: leaving it mid-way still stores the result. The app keeps the running
// job, so a page made while it runs shows it as the page that started it would, and one made
// after it ended is empty. While a file is being copied or transcribed, the page starts no other.
// Main thread only.
class TranscribeAudioViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the file transcription page's view model.")
    Q_PROPERTY(bool isTranscribing READ isTranscribing NOTIFY stateChanged)
    Q_PROPERTY(QString transcribedText READ transcribedText NOTIFY stateChanged)
    // The same text in passages, which the page shows.
    Q_PROPERTY(TranscriptPassages* transcriptPassages READ transcriptPassages CONSTANT)
    // Empty when there is none.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY stateChanged)
    Q_PROPERTY(QString panelSubtitle READ panelSubtitle NOTIFY stateChanged)
    // The file chooser is open while true.
    Q_PROPERTY(bool showFileImporter READ showFileImporter NOTIFY showFileImporterChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)

public:
    struct Collaborators {
        RunningFileTranscription& transcription;
        std::function<void(const QString&)> copy;
        // Types the paste keystroke into the app in front.
        std::function<void()> paste;
    };

    explicit TranscribeAudioViewModel(Collaborators collaborators, QObject* parent = nullptr);
    ~TranscribeAudioViewModel() override;

    bool isTranscribing() const { return isTranscribing_; }
    QString transcribedText() const { return transcribedText_; }
    TranscriptPassages* transcriptPassages() { return &transcriptPassages_; }
    QString errorMessage() const { return errorMessage_; }
    QString panelTitle() const;
    QString panelSubtitle() const;
    bool showFileImporter() const { return showFileImporter_; }
    QStringList nameFilters() const { return nameFilters_; }

    // "Choose file": opens the chooser, unless a file is being copied or transcribed.
    Q_INVOKABLE void openFileChooser();
    // The chooser closed with these files; none when it was cancelled.
    Q_INVOKABLE void fileChooserClosed(const QList<QUrl>& files);
    // Whether the drop was taken: refused while a file is being copied or transcribed; otherwise
    // taken, the first audio or video file of it transcribed and any other item ignored.
    Q_INVOKABLE bool dropFiles(const QList<QUrl>& items);
    Q_INVOKABLE void copyTranscript();
    Q_INVOKABLE void pasteTranscript();

signals:
    void stateChanged();
    void showFileImporterChanged();

private:
    bool isBusy() const { return services_.transcription.job() != nullptr; }
    void startJob(const QString& file, FileTranscriptionJob::Origin origin);
    void follow(FileTranscriptionJob* job);
    void setTranscript(const QString& text);
    void setError(const QString& message);

    Collaborators services_;
    QStringList nameFilters_;
    bool isTranscribing_ = false;
    QString transcribedText_;
    TranscriptPassages transcriptPassages_;
    QString errorMessage_;
    bool showFileImporter_ = false;
};
