#pragma once

#include <QImage>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The icon of an installed app by its desktop-file id: the Icon of "<id>.desktop", a file when
// it is an absolute path, otherwise the icon of that name in the desktop's icon theme.
//
// Found icons are kept for the life of the process, one per id, so a long list asks once per app;
// an app not found is looked up again next time. Main thread only (icon themes are read there).
namespace AppIcons {

// A null image when the app or its icon is not found.
QImage icon(const QString& id, QSize size,
            const QStringList& dataFolders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));

}
