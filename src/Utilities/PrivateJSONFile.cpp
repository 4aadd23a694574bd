#include "Utilities/PrivateJSONFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace PrivateJSONFile {

namespace {

constexpr mode_t folderMode = 0700;
constexpr mode_t fileMode = 0600;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void fail(const QString& message)
{
    throw WriteError(message.toStdString());
}

// The name a file is set aside under, with the seconds given as text (or a wildcard).
QString setAsideName(const QFileInfo& file, const QString& seconds)
{
    return QStringLiteral("%1.unreadable-%2.json").arg(file.completeBaseName(), seconds);
}
}

void makeFolders(const QString& folder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList missing;
    for (QString current = absolute; !QFileInfo(current).exists(); current = QFileInfo(current).absolutePath()) {
        missing.prepend(current);
        if (current == QFileInfo(current).absolutePath()) {
            break;
        }
    }
    for (const QString& path : missing) {
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), folderMode) != 0 && errno != EEXIST) {
            fail(QStringLiteral("Could not create the folder %1: %2").arg(path, systemError()));
        }
        // The umask may have taken bits away; set exactly what was asked.
        if (::chmod(native.constData(), folderMode) != 0) {
            fail(QStringLiteral("Could not set the permissions of %1: %2").arg(path, systemError()));
        }
    }
}

void makePrivateFolder(const QString& folder)
{
    makeFolders(folder);
    const QByteArray native = QFile::encodeName(folder);
    if (::chmod(native.constData(), folderMode) != 0) {
        fail(QStringLiteral("Could not set the permissions of %1: %2").arg(folder, systemError()));
    }
}

void makePrivate(const QString& path)
{
    ::chmod(QFile::encodeName(path).constData(), fileMode);
}

Loaded<Json::json> loadDocument(const QString& path, int supportedVersion)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return {LoadOutcome::missing, std::nullopt};
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        return {LoadOutcome::inaccessible, std::nullopt};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return {LoadOutcome::inaccessible, std::nullopt};
    }
    return decodeDocument(bytes, supportedVersion);
}

Loaded<Json::json> decodeDocument(const QByteArray& bytes, int supportedVersion)
{
    auto document = Json::parse(bytes);
    if (!document) {
        return {LoadOutcome::unreadable, std::nullopt};
    }
    // A version that is absent or not an integer counts as supported.
    if (document->is_object()) {
        const auto version = document->find("version");
        const bool newer = version != document->end()
            && (version->is_number_unsigned()
                    ? version->get<quint64>() > quint64(std::max(supportedVersion, 0))
                    : version->is_number_integer() && version->get<qint64>() > supportedVersion);
        if (newer) {
            return {LoadOutcome::newerVersion, std::nullopt};
        }
    }
    return {LoadOutcome::value, std::move(*document)};
}

void write(const QByteArray& bytes, const QString& path, bool /*excludedFromBackup*/)
{
    makeFolders(QFileInfo(path).absolutePath());

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("Could not open %1 for writing: %2").arg(path, file.errorString()));
    }
    // Set on the temporary file, so the document is never readable by others, not even briefly.
    if (::fchmod(file.handle(), fileMode) != 0) {
        const QString reason = systemError();
        file.cancelWriting();
        fail(QStringLiteral("Could not set the permissions of %1: %2").arg(path, reason));
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        fail(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
    }
}

QString quarantinePath(const QString& path, const QDateTime& now)
{
    const QFileInfo info(path);
    const qint64 seconds = now.toMSecsSinceEpoch() / 1000;
    return info.dir().filePath(setAsideName(info, QString::number(seconds)));
}

bool hasQuarantinedCopy(const QString& path)
{
    const QFileInfo info(path);
    return !info.dir().entryList({setAsideName(info, QStringLiteral("*"))}, QDir::Files).isEmpty();
}

void quarantine(const QString& path, const QDateTime& now)
{
    const QString setAside = quarantinePath(path, now);
    if (QFile::rename(path, setAside)) {
        makePrivate(setAside);
    }
}

}
