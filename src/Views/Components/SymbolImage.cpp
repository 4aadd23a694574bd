#include "Views/Components/SymbolImage.h"

#include "Theme/Symbols.h"

#include <QPainter>
#include <cmath>

SymbolImage::SymbolImage(QQuickItem* parent)
    : RasterItem(parent)
{
    connect(this, &SymbolImage::lookChanged, this, [this] { update(); });
}

void SymbolImage::setSymbol(const QString& symbol)
{
    if (symbol_ != symbol) {
        symbol_ = symbol;
        emit lookChanged();
    }
}

void SymbolImage::setColor(const QColor& color)
{
    if (color_ != color) {
        color_ = color;
        emit lookChanged();
    }
}

void SymbolImage::paint(QPainter& painter, QSizeF size) const
{
    if (symbol_.isEmpty()) {
        return;
    }
    // Rendered at device pixels, so the strokes stay sharp.
    const QTransform scale = painter.deviceTransform();
    const QSize pixels(int(std::ceil(size.width() * scale.m11())), int(std::ceil(size.height() * scale.m22())));
    painter.drawImage(QRectF(QPointF(0, 0), size), Symbols::render(symbol_, pixels, color_));
}
