#include "Utilities/FileContentsCopy.h"

#include <QByteArray>

namespace FileContentsCopy {

namespace {

constexpr qint64 chunkSize = 1 << 20;

}

std::optional<QString> copy(QFile& source, QFile& destination)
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
