#include "Services/FolderExchange.h"

#include <QFile>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int renameExchange(const QByteArray& from, const QByteArray& to)
{
#ifdef SYS_renameat2
    constexpr unsigned int exchangeFlag = 1U << 1; // RENAME_EXCHANGE
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), exchangeFlag));
#else
    errno = ENOSYS;
    return -1;
#endif
}

}

int FolderExchange::exchangeReportingCode(const QString& newFolder, const QString& oldFolder)
{
    const QByteArray from = QFile::encodeName(newFolder);
    const QByteArray to = QFile::encodeName(oldFolder);
    if (renameExchange(from, to) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return errno;
    }
    const QByteArray aside = to + ".old-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    if (std::rename(to.constData(), aside.constData()) != 0) {
        return errno;
    }
    if (std::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        std::rename(aside.constData(), to.constData());
        return error;
    }
    if (std::rename(aside.constData(), from.constData()) != 0) {
        return errno;
    }
    return 0;
}

QString FolderExchange::exchange(const QString& newFolder, const QString& oldFolder)
{
    const int error = exchangeReportingCode(newFolder, oldFolder);
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}
