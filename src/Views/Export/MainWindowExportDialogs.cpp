#include "Views/Export/MainWindowExportDialogs.h"

#include "Utilities/AppLogger.h"
#include "Views/TarvikQml.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>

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
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir(documents).exists() ? documents : QDir::homePath();
    auto* dialog = new QFileDialog(nullptr, title, folder, QStringLiteral("JSON (*.json)"));
    dialog->setObjectName(QStringLiteral("export-save"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("json"));
    dialog->selectFile(proposedFileName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    // `finished` comes once however the dialog closes, so the export hears exactly one answer.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
        const QStringList files = dialog->selectedFiles();
        chosen(result == QDialog::Accepted && !files.isEmpty() ? std::optional(files.first()) : std::nullopt);
    });
    dialog->winId();
    if (QQuickView* window = mainWindow()) {
        dialog->windowHandle()->setTransientParent(window);
    }
    dialog->open();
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
