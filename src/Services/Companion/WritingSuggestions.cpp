#include "Services/Companion/WritingSuggestions.h"

#include "Utilities/TextMetrics.h"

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
    return writerNameFrom(QString::fromLocal8Bit(found->pw_gecos));
}

std::optional<QString> writerNameFrom(const QString& accountComment)
{
    // The comment field holds the full name, then office, phone numbers and the like after commas.
    const QString name = accountComment.section(QLatin1Char(','), 0, 0).trimmed();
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

namespace {

// The text after the first of the characters, among the first `within`, that passes the test.
std::optional<QString> afterFirst(const QStringList& characters, qsizetype within, bool (*test)(const QString&))
{
    const qsizetype end = std::min(within, characters.size());
    for (qsizetype index = 0; index < end; ++index) {
        if (test(characters[index])) {
            return characters.mid(index + 1).join(QString());
        }
    }
    return std::nullopt;
}

}

QString ending(const QString& text, qsizetype limit)
{
    if (TextMetrics::graphemeCount(text) <= limit) {
        return text;
    }
    const QStringList tail = TextMetrics::graphemes(TextMetrics::lastGraphemes(text, limit));
    constexpr qsizetype lineBreakSearch = 300;
    if (auto afterLine = afterFirst(tail, lineBreakSearch, isLineBreak)) {
        return *afterLine;
    }
    if (auto afterSpace = afterFirst(tail, tail.size(), isWhiteSpace)) {
        return *afterSpace;
    }
    return QString();
}

}
