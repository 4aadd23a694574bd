#include "Platform/X11/AppIdentityEvidence.h"

#include <QFileInfo>

namespace {

// A desktop-file id is the file's name without ".desktop", however it was given.
std::optional<QString> desktopId(const std::optional<QString>& given)
{
    if (!given) {
        return std::nullopt;
    }
    QString id = QFileInfo(given->trimmed()).fileName();
    if (id.endsWith(QLatin1String(".desktop"))) {
        id.chop(8);
    }
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? std::optional<QString>(text->trimmed()) : std::nullopt;
}

}

std::optional<QString> AppIdentityEvidence::desktopFileId() const
{
    for (const std::optional<QString>& source : {gtkApplicationId, kdeDesktopFile, flatpakId, launchedDesktopFile}) {
        if (std::optional<QString> id = desktopId(source)) {
            return id;
        }
    }
    return std::nullopt;
}

std::optional<QString> AppIdentityEvidence::identifier() const
{
    if (std::optional<QString> id = desktopFileId()) {
        return id;
    }
    if (const std::optional<QString> name = nonEmpty(windowClass)) {
        return name->toLower();
    }
    return nonEmpty(executableName);
}
