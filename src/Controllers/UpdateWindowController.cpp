#include "Controllers/UpdateWindowController.h"

#include "Views/TarvikQml.h"
#include "Views/Updates/UpdateSheetModel.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <cmath>

UpdateWindowController::UpdateWindowController(UpdateService& service, DefaultsStore& defaults, QObject* parent)
    : QObject(parent)
    , service_(service)
    , defaults_(defaults)
{
}

UpdateWindowController::~UpdateWindowController()
{
    delete window_;
}

void UpdateWindowController::show(const AppVersion& update)
{
    if (!window_) {
        auto* view = new QQuickView();
        auto* model = new UpdateSheetModel(service_, defaults_, update, QStringLiteral("Tarvik"), view);
        TarvikQml::prepare(*view->engine());
        view->setTitle(QStringLiteral("Software Update"));
        view->setResizeMode(QQuickView::SizeViewToRootObject);
        view->setInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject*>(model)}});
        view->setSource(TarvikQml::fileUrl(QStringLiteral("Views/Updates/UpdateSheet.qml")));
        // The user cannot resize it; it takes the height each look of the sheet asks for.
        const auto fit = [view] {
            const QQuickItem* root = view->rootObject();
            const QSize size(600, root ? static_cast<int>(std::ceil(root->implicitHeight())) : 400);
            view->setMinimumSize(size);
            view->setMaximumSize(size);
            view->resize(size);
        };
        fit();
        if (view->rootObject()) {
            connect(view->rootObject(), &QQuickItem::implicitHeightChanged, view, fit);
        }
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            view->setPosition(screen->availableGeometry().center() - QPoint(view->width() / 2, view->height() / 2));
        }
        connect(model, &UpdateSheetModel::dismissRequested, view, &QQuickView::close);
        connect(view, &QQuickView::visibleChanged, view, [view](bool visible) {
            if (!visible) {
                view->deleteLater();
            }
        });
        window_ = view;
    }
    window_->show();
    window_->raise();
    window_->requestActivate();
}
