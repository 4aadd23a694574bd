#include "Views/TarvikQml.h"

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
}

}
