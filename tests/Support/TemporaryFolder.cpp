#include "Support/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <sys/stat.h>

TemporaryFolder::TemporaryFolder()
{
    if (!directory_.isValid()) {
        throw std::runtime_error("Could not create a temporary folder");
    }
}

QString TemporaryFolder::path() const
{
    return directory_.path();
}

QString TemporaryFolder::filePath(const QString& relativePath) const
{
    return directory_.filePath(relativePath);
}

void TemporaryFolder::writeFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString target = filePath(relativePath);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("Could not write " + target.toStdString());
    }
}

QByteArray TemporaryFolder::readFile(const QString& relativePath) const
{
    QFile file(filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Could not read " + relativePath.toStdString());
    }
    return file.readAll();
}

bool TemporaryFolder::exists(const QString& relativePath) const
{
    return QFileInfo::exists(filePath(relativePath));
}

QStringList TemporaryFolder::entries(const QString& relativeFolder) const
{
    return QDir(filePath(relativeFolder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

unsigned int posixMode(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        throw std::runtime_error("Could not stat " + path.toStdString());
    }
    return info.st_mode & 07777;
}

QString speechFixturePath(const QString& name)
{
    return QStringLiteral(TARVIK_TEST_FIXTURES "/speech/") + name;
}
