#include "Views/Components/DropShadow.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One pass of a running-sum box blur along rows (or, transposed, columns) of an alpha plane.
void boxBlur(std::vector<float>& plane, int width, int height, int radius, bool alongRows)
{
    if (radius <= 0) {
        return;
    }
    const int length = alongRows ? width : height;
    const int lines = alongRows ? height : width;
    const auto at = [&](int line, int index) -> float& {
        return alongRows ? plane[size_t(line) * width + index] : plane[size_t(index) * width + line];
    };
    std::vector<float> source(static_cast<size_t>(length));
    const float window = float(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        for (int index = 0; index < length; ++index) {
            source[size_t(index)] = at(line, index);
        }
        float sum = 0;
        for (int index = -radius; index <= radius; ++index) {
            sum += index >= 0 && index < length ? source[size_t(index)] : 0;
        }
        for (int index = 0; index < length; ++index) {
            at(line, index) = sum / window;
            const int leaving = index - radius;
            const int entering = index + radius + 1;
            sum += (entering < length ? source[size_t(entering)] : 0) - (leaving >= 0 ? source[size_t(leaving)] : 0);
        }
    }
}

}

DropShadow::DropShadow(QQuickItem* parent)
    : RasterItem(parent)
{
    connect(this, &DropShadow::shapeChanged, this, [this] { update(); });
}

void DropShadow::setShapeValue(qreal& member, qreal value)
{
    if (!qFuzzyCompare(member + 1, value + 1)) {
        member = value;
        emit shapeChanged();
    }
}

void DropShadow::setCornerRadius(qreal radius)
{
    setShapeValue(cornerRadius_, radius);
}

void DropShadow::setBlur(qreal blur)
{
    setShapeValue(blur_, blur);
}

void DropShadow::setOffsetY(qreal offset)
{
    setShapeValue(offsetY_, offset);
}

void DropShadow::setShadowOpacity(qreal opacity)
{
    setShapeValue(opacity_, opacity);
}

qreal DropShadow::reach() const
{
    return reachFor(blur_, offsetY_);
}

qreal DropShadow::reachFor(qreal blur, qreal offsetY)
{
    return std::ceil(blur * 1.5 + std::abs(offsetY)) + 1;
}

QImage DropShadow::render(QSizeF shapeSize, qreal cornerRadius, qreal blur, qreal offsetY, qreal opacity)
{
    const qreal margin = reachFor(blur, offsetY);
    const QSize size = (shapeSize + QSizeF(2 * margin, 2 * margin)).toSize();
    QImage shape(size, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(margin, margin + offsetY), shapeSize), cornerRadius, cornerRadius);
    }
    std::vector<float> plane(size_t(size.width()) * size.height());
    for (int y = 0; y < size.height(); ++y) {
        const uchar* line = shape.constScanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            plane[size_t(y) * size.width() + x] = line[x] / 255.0f;
        }
    }
    // Three box passes each way come close to a Gaussian whose sigma is half the blur radius.
    const int boxRadius = int(std::lround(blur / 2.0));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(plane, size.width(), size.height(), boxRadius, true);
        boxBlur(plane, size.width(), size.height(), boxRadius, false);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = int(std::lround(plane[size_t(y) * size.width() + x] * opacity * 255));
            line[x] = qRgba(0, 0, 0, std::clamp(alpha, 0, 255));
        }
    }
    return image;
}

void DropShadow::paint(QPainter& painter, QSizeF size) const
{
    const qreal margin = reach();
    const QSizeF shapeSize(size.width() - 2 * margin, size.height() - 2 * margin);
    if (shapeSize.isEmpty()) {
        return;
    }
    painter.drawImage(QPointF(0, 0), render(shapeSize, cornerRadius_, blur_, offsetY_, opacity_));
}
