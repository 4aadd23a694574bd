#include "Views/Export/MainWindowExportDialogs.h"

#include "Utilities/AppLogger.h"
#include "Views/Components/FileChooser.h"
#include "Views/TarvikQml.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

QQuickView* MainWindowExportDialogs::mainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("main-dashboard")) {
            return qobject_cast<QQuickView*>(window);
        }
    }
    return nullptr;
}

void MainWindowExportDialogs::chooseSaveFile(const QString& title, const QString& proposedFileName, SaveChoice chosen)
{
    FileChooser::Request request;
    request.mode = FileChooser::Mode::save;
    request.title = title;
    request.nameFilters = {QStringLiteral("JSON (*.json)")};
    request.proposedFileName = proposedFileName;
    request.defaultSuffix = QStringLiteral("json");
    FileChooser::shared().choose(request, std::move(chosen), mainWindow());
}

void MainWindowExportDialogs::showFailure(const QString& message, const QString& detail)
{
    QQuickView* window = mainWindow();
    if (!window) {
        return;
    }
    QQmlComponent component(window->engine(),
                            TarvikQml::fileUrl(QStringLiteral("Views/Export/DataExportFailureDialog.qml")));
    QObject* dialog = component.createWithInitialProperties({
        {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())},
        {QStringLiteral("message"), message},
        {QStringLiteral("detail"), detail},
    });
    if (!dialog) {
        AppLogger::error(QStringLiteral("Could not show why the export failed"), component.errorString(),
                         AppLogger::history());
        return;
    }
    QObject::connect(dialog, SIGNAL(closed()), dialog, SLOT(deleteLater()));
    QMetaObject::invokeMethod(dialog, "open");
}
