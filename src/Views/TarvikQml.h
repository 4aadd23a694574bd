#pragma once

#include <QString>
#include <QUrl>

class QQmlEngine;

// Where the app's QML module lives: compiled into the core library's resources.
namespace TarvikQml {

// A file of the module by its path below src/, e.g. "Views/Overlays/RecorderPanel.qml".
QUrl fileUrl(const QString& path);

// Lets the engine resolve `import Tarvik` and the image sources the views use.
void prepare(QQmlEngine& engine);

}
