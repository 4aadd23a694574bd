#include "Views/TarvikQml.h"

#include "Views/Screens/History/HistoryAppIconProvider.h"

#include <QQmlEngine>

// Generated with the module's type registrations; called by hand because a static library
// drops an object file nothing refers to.
void qml_register_types_Tarvik();

namespace TarvikQml {

namespace {

const QString importPath = QStringLiteral("qrc:/qt/qml");

}

QUrl fileUrl(const QString& path)
{
    return QUrl(importPath + QStringLiteral("/Tarvik/") + path);
}

void prepare(QQmlEngine& engine)
{
    static const bool registered = (qml_register_types_Tarvik(), true);
    Q_UNUSED(registered);
    engine.addImportPath(importPath);
    const QString appIcons = QLatin1String(HistoryAppIconProvider::providerId);
    if (!engine.imageProvider(appIcons)) {
        engine.addImageProvider(appIcons, new HistoryAppIconProvider);
    }
}

}
