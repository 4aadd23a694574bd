#include "Services/Transcription/RunningFileTranscription.h"

RunningFileTranscription::RunningFileTranscription(const FileTranscriptionJob::Services& services, QObject* parent)
    : QObject(parent)
    , services_(services)
{
}

FileTranscriptionJob* RunningFileTranscription::start(const QString& file, FileTranscriptionJob::Origin origin)
{
    if (job_) {
        return nullptr;
    }
    job_ = FileTranscriptionJob::start(services_, file, origin);
    // Connected before anyone who follows the job, so a follower told of the end finds none running.
    connect(job_, &FileTranscriptionJob::finished, this, [this] { job_.clear(); });
    return job_;
}
