#include "Platform/Desktop/DesktopEntryFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

namespace {

bool isPlainDesktopEntryId(const QString& id)
{
    return !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar character) {
        const char16_t unit = character.unicode();
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')
            || unit == u'.' || unit == u'_' || unit == u'-';
    });
}

QString unescapedDesktopString(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype index = 0; index < value.size(); ++index) {
        const QChar character = value.at(index);
        if (character != QLatin1Char('\\') || index + 1 == value.size()) {
            text += character;
            continue;
        }
        const QChar next = value.at(++index);
        text += next == QLatin1Char('s') ? QChar(QLatin1Char(' '))
            : next == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
            : next == QLatin1Char('t')   ? QChar(QLatin1Char('\t'))
            : next == QLatin1Char('r')   ? QChar(QLatin1Char('\r'))
                                         : next;
    }
    return text;
}
}

std::optional<QString> DesktopEntryFile::find(const QString& id, const QStringList& dataFolders)
{
    if (!isPlainDesktopEntryId(id)) {
        return std::nullopt;
    }
    for (const QString& folder : dataFolders) {
        const QString path = QStringLiteral("%1/applications/%2.desktop").arg(folder, id);
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<DesktopEntryFile::Keys> DesktopEntryFile::keys(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    Keys keys;
    QTextStream lines(&file);
    bool inEntry = false;
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inEntry || equals <= 0 || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        if (!keys.contains(key)) {
            keys.insert(key, unescapedDesktopString(line.mid(equals + 1).trimmed()));
        }
    }
    return keys;
}

std::optional<QString> DesktopEntryFile::value(const QString& path, const QString& key)
{
    const std::optional<Keys> found = keys(path);
    const QString text = found ? found->value(key) : QString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> DesktopEntryFile::localized(const Keys& keys, const QString& key, const QString& localeName)
{
    QString language = localeName.section(QLatin1Char('.'), 0, 0);
    const QString modifier = language.contains(QLatin1Char('@')) ? language.section(QLatin1Char('@'), 1) : QString();
    language = language.section(QLatin1Char('@'), 0, 0);
    const QString country = language.contains(QLatin1Char('_')) ? language.section(QLatin1Char('_'), 1) : QString();
    language = language.section(QLatin1Char('_'), 0, 0);

    QStringList suffixes;
    if (!language.isEmpty()) {
        if (!country.isEmpty() && !modifier.isEmpty()) {
            suffixes << QStringLiteral("%1_%2@%3").arg(language, country, modifier);
        }
        if (!country.isEmpty()) {
            suffixes << QStringLiteral("%1_%2").arg(language, country);
        }
        if (!modifier.isEmpty()) {
            suffixes << QStringLiteral("%1@%2").arg(language, modifier);
        }
        suffixes << language;
    }
    for (const QString& suffix : suffixes) {
        const QString text = keys.value(QStringLiteral("%1[%2]").arg(key, suffix));
        if (!text.isEmpty()) {
            return text;
        }
    }
    const QString text = keys.value(key);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> DesktopEntryFile::executable(const QString& exec)
{
    QString program;
    bool quoted = false;
    for (qsizetype index = 0; index < exec.size(); ++index) {
        const QChar character = exec.at(index);
        if (quoted) {
            if (character == QLatin1Char('"')) {
                quoted = false;
            } else if (character == QLatin1Char('\\') && index + 1 < exec.size()) {
                program += exec.at(++index);
            } else {
                program += character;
            }
        } else if (character == QLatin1Char('"')) {
            quoted = true;
        } else if (character.isSpace()) {
            if (!program.isEmpty()) {
                break;
            }
        } else {
            program += character;
        }
    }
    const QString name = QFileInfo(program).fileName();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}
