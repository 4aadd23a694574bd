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

const QString& invisibles()
{
    static const QString characters = QStringLiteral("\u200B\u200C\u200D\u2060\uFEFF");
    return characters;
}

QString trimmingInvisibles(const QString& text)
{
    const auto isBlank = [](QChar character) { return character.isSpace() || invisibles().contains(character); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start))) {
        ++start;
    }
    while (end > start && isBlank(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

}
