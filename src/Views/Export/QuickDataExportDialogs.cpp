#include "Views/Export/QuickDataExportDialogs.h"

#include "Utilities/AppLogger.h"
#include "Views/TarvikQml.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>
#include <utility>

namespace {

// Creates the dialog from its file in the window's engine; nothing when it cannot be created.
QObject* createDialog(QQuickWindow& window, const QString& file, const QVariantMap& properties)
{
    QQmlEngine* engine = qmlEngine(window.contentItem());
    if (!engine) {
        return nullptr;
    }
    QQmlComponent component(engine, TarvikQml::fileUrl(QStringLiteral("Views/Export/") + file));
    QObject* dialog = component.createWithInitialProperties(properties);
    if (!dialog) {
        AppLogger::error(QStringLiteral("Could not create the export dialog"), component.errorString(),
                         AppLogger::history());
    }
    return dialog;
}

// Gives the save dialog's answer to the export once, and deletes the dialog after it.
class SaveChoiceReceiver : public QObject {
    Q_OBJECT

public:
    SaveChoiceReceiver(DataExportDialogs::SaveChoice chosen, QObject& dialog)
        : QObject(&dialog)
        , chosen_(std::move(chosen))
        , dialog_(dialog)
    {
    }

public slots:
    void accepted() { answer(dialog_.property("selectedFile").toUrl().toLocalFile()); }
    void rejected() { answer(std::nullopt); }

private:
    void answer(std::optional<QString> filePath)
    {
        if (chosen_) {
            std::exchange(chosen_, nullptr)(std::move(filePath));
        }
        dialog_.deleteLater();
    }

    DataExportDialogs::SaveChoice chosen_;
    QObject& dialog_;
};

}

QQuickWindow* QuickDataExportDialogs::mainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == QLatin1String("main-dashboard")) {
            return qobject_cast<QQuickWindow*>(window);
        }
    }
    return nullptr;
}

void QuickDataExportDialogs::chooseSaveFile(const QString& title, const QString& proposedFileName, SaveChoice chosen)
{
    QQuickWindow* window = mainWindow();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QObject* dialog = window ? createDialog(*window, QStringLiteral("DataExportSaveDialog.qml"),
                                            {
                                                {QStringLiteral("title"), title},
                                                {QStringLiteral("parentWindow"), QVariant::fromValue(window)},
                                                {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
                                                {QStringLiteral("selectedFile"),
                                                 QUrl::fromLocalFile(QDir(folder).filePath(proposedFileName))},
                                            })
                             : nullptr;
    if (!dialog) {
        AppLogger::warning(QStringLiteral("No window to ask where to save ") + proposedFileName, AppLogger::history());
        chosen(std::nullopt);
        return;
    }
    // Owned by the dialog, so the answer goes with it.
    auto* receiver = new SaveChoiceReceiver(std::move(chosen), *dialog);
    QObject::connect(dialog, SIGNAL(accepted()), receiver, SLOT(accepted()));
    QObject::connect(dialog, SIGNAL(rejected()), receiver, SLOT(rejected()));
    QMetaObject::invokeMethod(dialog, "open");
}

void QuickDataExportDialogs::showFailure(const QString& message, const QString& detail)
{
    QQuickWindow* window = mainWindow();
    QObject* dialog = window ? createDialog(*window, QStringLiteral("DataExportFailureDialog.qml"),
                                            {
                                                {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())},
                                                {QStringLiteral("message"), message},
                                                {QStringLiteral("detail"), detail},
                                            })
                             : nullptr;
    if (!dialog) {
        return;
    }
    QObject::connect(dialog, SIGNAL(closed()), dialog, SLOT(deleteLater()));
    QMetaObject::invokeMethod(dialog, "open");
}

#include "QuickDataExportDialogs.moc"
