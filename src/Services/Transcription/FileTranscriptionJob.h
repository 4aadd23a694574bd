#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class DefaultsStore;
class HistoryService;
class TranscriptionFileCopy;
class TranscriptionManager;

// One file's way from the user's pick to the history: Tarvik's own copy of it, the selected
// speech model loaded when the manager does not hold it, the transcription in the dictation
// language, how long its sound lasts, and a history entry with its audio copy and statistics.
// There is no rewriting, insertion or learning.
//
//     QPointer<FileTranscriptionJob> job = FileTranscriptionJob::start(services, path, Origin::dropped);
//     connect(job, &FileTranscriptionJob::textArrived, page, &Page::show);
//
// A job lives on its own and deletes itself once it has ended, so it goes on when the page that
// started it is gone; the page follows it through its signals. The temporary copy goes when the
// job ends, stored or failed, or when the app quits with the job under way. A page that comes to a
// running job reads what it has reached from `hasStarted` and `text`. Main thread; the copies and
// the reading of the playing time run on worker threads.
class FileTranscriptionJob : public QObject {
    Q_OBJECT

public:
    // Where the file came from, which decides what a failed copy says.
    enum class Origin { chosen, dropped };

    struct Services {
        TranscriptionManager& manager;
        HistoryService& history;
        // Holds the selected model ("selectedModelVariant") and the language ("transcriptionLanguage").
        DefaultsStore& defaults;
        // The folder the private copies go under: the user's temporary location.
        QString temporaryRoot;
    };

    // Begins with the copy at once; the first signal comes after `start` has returned.
    static QPointer<FileTranscriptionJob> start(const Services& services, const QString& file, Origin origin);

    ~FileTranscriptionJob() override;

    // For quitting, once the event loop has stopped: the jobs under way will never resume, so
    // their temporary copies go now, whatever step each had reached.
    static void removeWorkingCopiesAtQuit();

    // Whether `started` has been sent.
    bool hasStarted() const { return hasStarted_; }
    // The text `textArrived` sent; empty before it.
    QString text() const { return text_; }

signals:
    // The copy is made and the transcription begins; not sent when the copy fails.
    void started();
    // The transcript as the manager returned it, before the history's clean-up.
    void textArrived(const QString& text);
    // A sentence naming what failed; the job then ends without storing anything.
    void failed(const QString& message);
    // Sent last, whatever the outcome; the job is deleted soon after.
    void finished();

private:
    FileTranscriptionJob(const Services& services, QString file, Origin origin);

    QCoro::Task<> run();
    // Sends `failed` itself; stores the result when nothing failed.
    QCoro::Task<> transcribe();
    // The entry is added first, so that a quit during the history's copy of the file keeps it,
    // and the copy is attached to it when it is made, by the history itself when the app quits
    // meanwhile.
    QCoro::Task<> store(const QString& text, double duration);
    void end();

    Services services_;
    QString file_;
    Origin origin_;
    std::shared_ptr<TranscriptionFileCopy> copy_;
    bool hasStarted_ = false;
    QString text_;
};
