#pragma once

#include "Services/Transcription/FileTranscriptionJob.h"

#include <QObject>
#include <QPointer>

// The one file transcription that may run, kept by the app rather than by the page that started
// it: the page is made anew on each visit, and the page made while a job runs follows that job
// and starts no other.
//
//     RunningFileTranscription running(services);
//     if (FileTranscriptionJob* job = running.start(path, FileTranscriptionJob::Origin::chosen)) { ... }
//     // On the next visit: running.job() is that job until it sends `finished`.
//
// Main thread only.
class RunningFileTranscription : public QObject {
    Q_OBJECT

public:
    explicit RunningFileTranscription(const FileTranscriptionJob::Services& services, QObject* parent = nullptr);

    // The job from its start until it sends `finished`; null when none runs.
    FileTranscriptionJob* job() const { return job_; }
    // A new job for the file; null, and nothing started, while one runs.
    FileTranscriptionJob* start(const QString& file, FileTranscriptionJob::Origin origin);

private:
    FileTranscriptionJob::Services services_;
    QPointer<FileTranscriptionJob> job_;
};
