#include "Platform/Desktop/DesktopEntryName.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

namespace {

bool isPlainId(const QString& id)
{
    return !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar character) {
        const char16_t unit = character.unicode();
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')
            || unit == u'.' || unit == u'_' || unit == u'-';
    });
}

}

std::optional<QString> DesktopEntryName::ofFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    QTextStream lines(&file);
    bool inEntry = false;
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
        } else if (inEntry && line.startsWith(QLatin1String("Name="))) {
            const QString name = line.mid(5).trimmed();
            return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        }
    }
    return std::nullopt;
}

std::optional<QString> DesktopEntryName::ofApp(const QString& id, const QStringList& dataFolders)
{
    if (!isPlainId(id)) {
        return std::nullopt;
    }
    for (const QString& folder : dataFolders) {
        const QString path = QStringLiteral("%1/applications/%2.desktop").arg(folder, id);
        if (QFileInfo(path).isFile()) {
            return ofFile(path);
        }
    }
    return std::nullopt;
}
