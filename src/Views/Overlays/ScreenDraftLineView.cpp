#include "Views/Overlays/ScreenDraftLineView.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The width a line takes when its row gives it none.
constexpr qreal naturalWidth = 400;

}

ScreenDraftLineView::ScreenDraftLineView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setImplicitWidth(naturalWidth);
    relayout();
}

void ScreenDraftLineView::setText(const QString& text)
{
    if (text_ != text) {
        text_ = text;
        relayout();
        emit textChanged();
    }
}

void ScreenDraftLineView::setPosition(const QVariant& position)
{
    if (position_ != position) {
        position_ = position;
        update();
        emit positionChanged();
    }
}

void ScreenDraftLineView::setColor(const QColor& color)
{
    if (color_ != color) {
        color_ = color;
        update();
        emit colorChanged();
    }
}

void ScreenDraftLineView::setCaretColor(const QColor& color)
{
    if (caretColor_ != color) {
        caretColor_ = color;
        update();
        emit caretColorChanged();
    }
}

const ScreenDraftLineLayout& ScreenDraftLineView::layout() const
{
    return *layout_;
}

void ScreenDraftLineView::paint(QPainter* painter)
{
    painter->setPen(color_);
    layout_->draw(*painter);
    if (const std::optional<qsizetype> position = markedPosition()) {
        if (const std::optional<QRectF> caret = layout_->caretRect(*position)) {
            painter->fillRect(*caret, caretColor_);
        }
    }
}

void ScreenDraftLineView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width()) {
        relayout();
    }
}

void ScreenDraftLineView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit selected(layout_->character(event->position()));
}

std::optional<qsizetype> ScreenDraftLineView::markedPosition() const
{
    bool isNumber = false;
    const qlonglong position = position_.toLongLong(&isNumber);
    return isNumber ? std::optional<qsizetype>(position) : std::nullopt;
}

void ScreenDraftLineView::relayout()
{
    layout_ = std::make_unique<ScreenDraftLineLayout>(text_, width() > 0 ? width() : implicitWidth());
    setImplicitHeight(layout_->fittingHeight());
    update();
}
