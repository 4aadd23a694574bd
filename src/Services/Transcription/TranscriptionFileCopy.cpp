#include "Services/Transcription/TranscriptionFileCopy.h"

#include "Services/Transcription/TranscriptionFileCopyError.h"
#include "Utilities/FileContentsCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString folderPrefix = QStringLiteral("tarvik-transcription-");

// The folder, open for its lock alone; the lock goes with the descriptor, which no child
// process inherits. -1 when it cannot be opened or is locked already.
int lockedFolder(int parent, const char* name)
{
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0 && ::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        ::close(folder);
        return -1;
    }
    return folder;
}

bool isLeftover(int folder, const QDateTime& before)
{
    struct stat status { };
    if (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid()) {
        return false;
    }
    const qint64 changed = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1'000'000;
    return changed < before.toMSecsSinceEpoch();
}

// Removes what lies directly in the folder: a copy's folder holds one file, and nothing deeper.
void emptyFolder(int folder)
{
    DIR* listing = ::fdopendir(::dup(folder));
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

}

std::shared_ptr<TranscriptionFileCopy> TranscriptionFileCopy::prepare(const QString& source,
                                                                      const QString& temporaryRoot)
{
    // Made by mkdtemp: a fresh name nobody else can have made first, readable by the user alone.
    // Removed again on any failure below.
    QTemporaryDir folder(QDir(temporaryRoot).filePath(folderPrefix + QStringLiteral("XXXXXX")));
    if (!folder.isValid()) {
        throw TranscriptionFileCopyError(TranscriptionFileCopyError::Stage::copying, folder.errorString());
    }
    const int lock = lockedFolder(AT_FDCWD, QFile::encodeName(folder.path()).constData());
    if (lock < 0) {
        throw TranscriptionFileCopyError(TranscriptionFileCopyError::Stage::copying, qt_error_string(errno));
    }

    const QString path = folder.filePath(FileContentsCopy::nameFor(source));
    if (const std::optional<QString> reason = FileContentsCopy::makeEmpty(path)) {
        ::close(lock);
        throw TranscriptionFileCopyError(TranscriptionFileCopyError::Stage::copying, *reason);
    }

    folder.setAutoRemove(false);
    return std::shared_ptr<TranscriptionFileCopy>(new TranscriptionFileCopy(source, folder.path(), path, lock));
}

TranscriptionFileCopy::TranscriptionFileCopy(QString source, QString folder, QString path, int lock)
    : source_(std::move(source))
    , folder_(std::move(folder))
    , path_(std::move(path))
    , lock_(lock)
{
}

TranscriptionFileCopy::~TranscriptionFileCopy()
{
    remove();
}

void TranscriptionFileCopy::fill() const
{
    if (const std::optional<FileContentsCopy::Failure> failure = FileContentsCopy::fill(source_, path_)) {
        using Stage = TranscriptionFileCopyError::Stage;
        throw TranscriptionFileCopyError(failure->isOpening ? Stage::opening : Stage::copying, failure->reason);
    }
}

void TranscriptionFileCopy::remove()
{
    if (lock_ < 0) {
        return;
    }
    // A worker may still write the copy; it goes on into a file no longer named, which goes
    // when the worker lets go of it.
    emptyFolder(lock_);
    ::rmdir(QFile::encodeName(folder_).constData());
    ::close(lock_);
    lock_ = -1;
}

void TranscriptionFileCopy::removeLeftovers(const QString& temporaryRoot, const QDateTime& before)
{
    const int root = ::open(QFile::encodeName(temporaryRoot).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        return;
    }
    const QStringList names =
        QDir(temporaryRoot).entryList({folderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QByteArray encoded = QFile::encodeName(name);
        const int folder = lockedFolder(root, encoded.constData());
        if (folder < 0) {
            continue;
        }
        if (isLeftover(folder, before)) {
            emptyFolder(folder);
            ::unlinkat(root, encoded.constData(), AT_REMOVEDIR);
        }
        ::close(folder);
    }
    ::close(root);
}
