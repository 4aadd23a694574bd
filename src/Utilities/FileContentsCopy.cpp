#include "Utilities/FileContentsCopy.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace FileContentsCopy {

namespace {

constexpr qint64 chunkSize = 1 << 20;

std::optional<QString> copyContents(QFile& source, QFile& destination)
{
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    while (true) {
        const qint64 read = source.read(chunk.data(), chunk.size());
        if (read < 0) {
            return source.errorString();
        }
        if (read == 0) {
            break;
        }
        if (destination.write(chunk.constData(), read) != read) {
            return destination.errorString();
        }
    }
    if (!destination.flush()) {
        return destination.errorString();
    }
    return std::nullopt;
}

}

QString nameFor(const QString& source)
{
    QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString extension = QFileInfo(source).suffix();
    if (!extension.isEmpty()) {
        name += QLatin1Char('.') + extension;
    }
    return name;
}

std::optional<QString> makeEmpty(const QString& path)
{
    QFile copy(path);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return copy.errorString();
    }
    return std::nullopt;
}

std::optional<Failure> fill(const QString& source, const QString& path)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly)) {
        return Failure {true, from.errorString()};
    }
    QFile copy(path);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
        return Failure {false, copy.errorString()};
    }
    if (const std::optional<QString> reason = copyContents(from, copy)) {
        return Failure {false, *reason};
    }
    return std::nullopt;
}

}
