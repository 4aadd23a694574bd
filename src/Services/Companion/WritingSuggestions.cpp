#include "Services/Companion/WritingSuggestions.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace WritingSuggestions {

std::optional<QString> writerName()
{
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(std::size_t(bufferSize > 0 ? bufferSize : 16384));
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos) {
        return std::nullopt;
    }
    // The comment field holds the full name, then office, phone numbers and the like after commas.
    const QString name = QString::fromLocal8Bit(found->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

}
