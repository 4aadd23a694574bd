#include "Views/Screens/Rewriting/QuickExecutableChooser.h"

#include "Utilities/AppLogger.h"
#include "Views/TarvikQml.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

QuickExecutableChooser::QuickExecutableChooser(QObject* parent)
    : QObject(parent)
{
}

QuickExecutableChooser::~QuickExecutableChooser()
{
    if (dialog_) {
        QMetaObject::invokeMethod(dialog_, "close");
        delete dialog_;
    }
}

QuickExecutableChooser& QuickExecutableChooser::shared()
{
    static auto* chooser = new QuickExecutableChooser();
    return *chooser;
}

void QuickExecutableChooser::choose(const Request& request, std::function<void(const QString&)> chosen)
{
    if (!engine_) {
        engine_ = std::make_unique<QQmlEngine>();
        TarvikQml::prepare(*engine_);
    }
    delete dialog_;
    chosen_ = std::move(chosen);

    QVariantMap properties {
        {QStringLiteral("title"), request.title},
        {QStringLiteral("chooser"), QVariant::fromValue<QObject*>(this)},
        {QStringLiteral("parentWindow"), QVariant::fromValue<QWindow*>(hostWindow(request.title))},
    };
    if (request.startFolder) {
        properties.insert(QStringLiteral("currentFolder"), QUrl::fromLocalFile(*request.startFolder));
    }
    QQmlComponent component(engine_.get(),
                            TarvikQml::fileUrl(QStringLiteral("Views/Screens/Rewriting/ExecutableChooserDialog.qml")));
    dialog_ = component.createWithInitialProperties(properties);
    if (!dialog_) {
        AppLogger::error(QStringLiteral("Could not show the file dialog"), component.errorString(),
                         AppLogger::service());
        return;
    }
    QMetaObject::invokeMethod(dialog_, "open");
}

QWindow* QuickExecutableChooser::hostWindow(const QString& title)
{
    if (auto* window = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
        window && window != ownWindow_.get()) {
        return window;
    }
    if (!ownWindow_) {
        ownWindow_ = std::make_unique<QQuickWindow>();
        ownWindow_->resize(760, 520);
    }
    ownWindow_->setTitle(title);
    ownWindow_->show();
    return ownWindow_.get();
}

void QuickExecutableChooser::accept(const QUrl& file)
{
    reject();
    if (chosen_ && file.isLocalFile()) {
        chosen_(file.toLocalFile());
    }
}

void QuickExecutableChooser::reject()
{
    if (ownWindow_) {
        ownWindow_->hide();
    }
}
