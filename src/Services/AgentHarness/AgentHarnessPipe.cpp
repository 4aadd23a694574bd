#include "Services/AgentHarness/AgentHarnessPipe.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace AgentHarnessPipe {

void setNonBlocking(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags != -1) {
        ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    }
}

std::optional<QByteArray> readOnce(int descriptor, char* buffer, qsizetype size)
{
    ssize_t count;
    do {
        count = ::read(descriptor, buffer, size_t(size));
    } while (count == -1 && errno == EINTR);
    if (count > 0) {
        return QByteArray(buffer, count);
    }
    if (count == -1 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return QByteArray();
    }
    return std::nullopt;
}

}
