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

std::optional<QString> DesktopEntryFile::value(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    const QString prefix = key + QLatin1Char('=');
    QTextStream lines(&file);
    bool inEntry = false;
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
        } else if (inEntry && line.startsWith(prefix)) {
            const QString found = line.mid(prefix.size()).trimmed();
            return found.isEmpty() ? std::nullopt : std::optional<QString>(found);
        }
    }
    return std::nullopt;
}
