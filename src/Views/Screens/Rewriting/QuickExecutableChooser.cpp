#include "Views/Screens/Rewriting/QuickExecutableChooser.h"

#include "Utilities/AppLogger.h"
#include "Views/TarvikQml.h"

#include <QQmlComponent>
#include <QQmlEngine>

QuickExecutableChooser::QuickExecutableChooser(QObject* parent)
    : QObject(parent)
{
}

QuickExecutableChooser::~QuickExecutableChooser()
{
    delete dialog_;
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

void QuickExecutableChooser::accept(const QUrl& file)
{
    if (chosen_ && file.isLocalFile()) {
        chosen_(file.toLocalFile());
    }
}
