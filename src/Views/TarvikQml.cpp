#include "Views/TarvikQml.h"

#include <QQmlEngine>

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
    engine.addImportPath(importPath);
}

}
