#include "Views/Components/SpinnerArc.h"

#include <QConicalGradient>
#include <QPainter>
#include <QtMath>

SpinnerArc::SpinnerArc(QQuickItem* parent)
    : RasterItem(parent)
{
    connect(this, &SpinnerArc::lookChanged, this, [this] { update(); });
}

void SpinnerArc::setLineWidth(qreal width)
{
    if (!qFuzzyCompare(lineWidth_, width)) {
        lineWidth_ = width;
        emit lookChanged();
    }
}

void SpinnerArc::setTint(const QColor& tint)
{
    if (tint_ != tint) {
        tint_ = tint;
        emit lookChanged();
    }
}

void SpinnerArc::paintArc(QPainter& painter, qreal side, qreal lineWidth, const QColor& tint)
{
    const qreal radius = (side - lineWidth) / 2;
    if (radius <= 0) {
        return;
    }
    const QPointF centre(side / 2, side / 2);
    // The round cap at the tail reaches back past three o'clock; the gradient starts that much
    // earlier, so the cap stays clear instead of taking the head's full tint.
    const qreal capDegrees = qRadiansToDegrees(lineWidth / 2 / radius);
    // Conical gradients run counter-clockwise, so the stops are reversed: the tint rises
    // clockwise from the start.
    QConicalGradient gradient(centre, capDegrees);
    QColor clear = tint;
    clear.setAlphaF(0);
    gradient.setColorAt(0, tint);
    gradient.setColorAt(1, clear);
    QPen pen(QBrush(gradient), lineWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Negative spans run clockwise, in sixteenths of a degree.
    painter.drawArc(circle, 0, -qRound(drawnFraction * 360 * 16));
}

void SpinnerArc::paint(QPainter& painter, QSizeF size) const
{
    paintArc(painter, std::min(size.width(), size.height()), lineWidth_, tint_);
}
