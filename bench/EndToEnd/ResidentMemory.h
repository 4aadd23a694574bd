#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

// A process's resident memory as the kernel splits it. The anonymous part is what the process
// allocated; the file-backed part is pages of mapped files (libraries, and a speech model the
// preload paged in whole), which the system can drop and read again when memory runs short;
// the shared part is shared memory such as the window system's image buffers. The three add up
// to the total.
namespace ResidentMemory {

struct Split {
    double total = 0, anonymous = 0, fileBacked = 0, shared = 0;
    // Of the file-backed part, the pages of the one file asked about.
    double ofFile = 0;
};

namespace Detail {

// The figure of a "Name:   1234 kB" line, in megabytes.
inline double megabytes(const QByteArray& line)
{
    return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toDouble() / 1024.0;
}

inline std::optional<QByteArray> readProcFile(qint64 processId, const char* name)
{
    // Files under /proc report a size of 0: they are read to their end.
    QFile file(QStringLiteral("/proc/%1/%2").arg(processId).arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// The resident pages of the mappings of `path`, from the process's per-mapping table.
inline double residentMegabytesOfFile(const QByteArray& smaps, const QByteArray& path)
{
    double megabytes = 0;
    bool inFile = false;
    for (const QByteArray& line : smaps.split('\n')) {
        // A mapping's header line starts with its address range "start-end"; its fields follow.
        const qsizetype firstSpace = line.indexOf(' ');
        if (firstSpace > 0 && line.left(firstSpace).contains('-')) {
            inFile = line.endsWith(' ' + path);
        } else if (inFile && line.startsWith("Rss:")) {
            megabytes += Detail::megabytes(line);
        }
    }
    return megabytes;
}

}

// The split of the process now, with the resident pages of `file`; none when the process is gone.
inline std::optional<Split> measure(qint64 processId, const QString& file)
{
    const std::optional<QByteArray> status = Detail::readProcFile(processId, "status");
    const std::optional<QByteArray> smaps = Detail::readProcFile(processId, "smaps");
    if (!status || !smaps) {
        return std::nullopt;
    }
    Split split;
    bool hasTotal = false;
    for (const QByteArray& line : status->split('\n')) {
        if (line.startsWith("VmRSS:")) {
            split.total = Detail::megabytes(line);
            hasTotal = true;
        } else if (line.startsWith("RssAnon:")) {
            split.anonymous = Detail::megabytes(line);
        } else if (line.startsWith("RssFile:")) {
            split.fileBacked = Detail::megabytes(line);
        } else if (line.startsWith("RssShmem:")) {
            split.shared = Detail::megabytes(line);
        }
    }
    split.ofFile = Detail::residentMegabytesOfFile(*smaps, QFile::encodeName(file));
    return hasTotal ? std::optional(split) : std::nullopt;
}

}
