#include "Services/Transcription/TranscriptionFileCopy.h"

#include "Services/Transcription/TranscriptionFileCopyError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

namespace {

constexpr qint64 copyChunkSize = 1 << 20;

void copyContents(QFile& source, QFile& destination)
{
    QByteArray chunk(copyChunkSize, Qt::Uninitialized);
    while (true) {
        const qint64 read = source.read(chunk.data(), chunk.size());
        if (read < 0) {
            throw TranscriptionFileCopyError(TranscriptionFileCopyError::Stage::copying, source.errorString());
        }
        if (read == 0) {
            break;
        }
        if (destination.write(chunk.constData(), read) != read) {
            throw TranscriptionFileCopyError(TranscriptionFileCopyError::Stage::copying, destination.errorString());
        }
    }
    if (!destination.flush()) {
        throw TranscriptionFileCopyError(TranscriptionFileCopyError::Stage::copying, destination.errorString());
    }
}

}

std::shared_ptr<TranscriptionFileCopy> TranscriptionFileCopy::make(const QString& sourcePath,
                                                                   const QString& temporaryRoot)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        throw TranscriptionFileCopyError(TranscriptionFileCopyError::Stage::opening, source.errorString());
    }
    // Made by mkdtemp: a fresh name nobody else can have made first, readable by the user alone.
    // Removed again on any failure below.
    QTemporaryDir folder(QDir(temporaryRoot).filePath(QStringLiteral("tarvik-transcription-XXXXXX")));
    if (!folder.isValid()) {
        throw TranscriptionFileCopyError(TranscriptionFileCopyError::Stage::copying, folder.errorString());
    }

    QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString extension = QFileInfo(sourcePath).suffix();
    if (!extension.isEmpty()) {
        name += QLatin1Char('.') + extension;
    }
    QFile destination(folder.filePath(name));
    if (!destination.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        throw TranscriptionFileCopyError(TranscriptionFileCopyError::Stage::copying, destination.errorString());
    }
    copyContents(source, destination);
    destination.close();

    folder.setAutoRemove(false);
    return std::shared_ptr<TranscriptionFileCopy>(new TranscriptionFileCopy(folder.path(), destination.fileName()));
}

TranscriptionFileCopy::TranscriptionFileCopy(QString folder, QString path)
    : folder_(std::move(folder))
    , path_(std::move(path))
{
}

TranscriptionFileCopy::~TranscriptionFileCopy()
{
    QDir(folder_).removeRecursively();
}
