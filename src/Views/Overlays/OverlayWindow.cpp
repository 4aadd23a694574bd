#include "Views/Overlays/OverlayWindow.h"

#include "Platform/X11/X11Compositing.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Utilities/AppLogger.h"
#include "Views/TarvikQml.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegion>

namespace {

// Between the caret and the panel.
constexpr qreal gap = 6;

std::unique_ptr<QQuickItem> make(QQmlEngine& engine, const QString& file, const QVariantMap& properties,
                                 QQuickItem* parent)
{
    QQmlComponent component(&engine, TarvikQml::fileUrl(file));
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
    if (!item) {
        AppLogger::warning(QStringLiteral("Overlay: ") + component.errorString(), AppLogger::service());
        return nullptr;
    }
    item->setParentItem(parent);
    return item;
}

}

OverlayWindow::OverlayWindow()
{
    setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    setColor(Qt::transparent);
    TarvikQml::prepare(*engine());
}

OverlayWindow::~OverlayWindow() = default;

void OverlayWindow::setIgnoresMouseEvents(bool ignores)
{
    if (ignoresMouseEvents_ != ignores) {
        ignoresMouseEvents_ = ignores;
        setFlag(Qt::WindowTransparentForInput, ignores);
    }
}

void OverlayWindow::orderFrontRegardless()
{
    cutsToShape_ = !x11CompositingManagerIsRunning().value_or(true);
    updateMask();
    show();
    raise();
}

void OverlayWindow::setShape(const QPainterPath& shape)
{
    shape_ = shape;
    updateMask();
}

void OverlayWindow::updateMask()
{
    setMask(cutsToShape_ && !shape_.isEmpty() ? QRegion(shape_.toFillPolygon().toPolygon()) : QRegion());
}

bool OverlayWindow::present(const QString& card, QObject* view, int width, const QRectF& anchor,
                            const QRectF& visibleFrame)
{
    if (card_) {
        // A button of the old card may be what asked for the new one.
        QQuickItem* old = card_.release();
        old->setVisible(false);
        old->deleteLater();
    }
    card_ = make(*engine(), card, {{QStringLiteral("view"), QVariant::fromValue(view)}}, contentItem());
    if (!card_) {
        return false;
    }
    anchor_ = anchor;
    visibleFrame_ = visibleFrame;
    if (width > 0) {
        card_->setWidth(width);
    } else {
        card_->setWidth(card_->implicitWidth());
        connect(card_.get(), &QQuickItem::implicitWidthChanged, card_.get(), [this] {
            card_->setWidth(card_->implicitWidth());
            fit();
        });
    }
    // A column settles its height when the scene is first laid out; the window follows it.
    connect(card_.get(), &QQuickItem::implicitHeightChanged, card_.get(), [this] { fit(); });
    fit();
    return true;
}

void OverlayWindow::fit()
{
    const QSizeF size(card_->width(), card_->implicitHeight());
    card_->setHeight(size.height());
    resize(size.toSize());
    setPosition(WritingSuggestions::panelOrigin(anchor_, size, visibleFrame_, gap));
    const qreal radius = card_->property("cornerRadius").isValid() ? card_->property("cornerRadius").toReal() : 10;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1), radius, radius);
    setShape(outline);
}

void OverlayWindow::announce(const QString& text)
{
    if (!alert_) {
        alert_ = make(*engine(), QStringLiteral("Views/Overlays/OverlayAlert.qml"), {}, contentItem());
        if (!alert_) {
            return;
        }
        alert_->setObjectName(QStringLiteral("alert"));
    }
    // Shown again, so that the same words are said again.
    alert_->setVisible(false);
    alert_->setProperty("text", text);
    alert_->setVisible(true);
}
