#include "Views/Components/SpinnerArc.h"

#include <QImage>
#include <QPainter>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

// The alpha on the middle of the ring at a clockwise angle from three o'clock.
int alphaAt(const QImage& image, qreal clockwiseDegrees, qreal ringRadius)
{
    const qreal radians = qDegreesToRadians(clockwiseDegrees);
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    const QPoint point = (centre + QPointF(std::cos(radians), std::sin(radians)) * ringRadius).toPoint();
    return qAlpha(image.pixel(point));
}

}

TEST(SpinnerArcTest, TailIsClearAndAlphaRisesClockwiseToTheHead)
{
    const int side = 120;
    const qreal lineWidth = 10;
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        SpinnerArc::paintArc(painter, side, lineWidth, QColor(0xB6, 0x8B, 0x7C));
    }
    const qreal ring = (side - lineWidth) / 2;
    EXPECT_LT(alphaAt(image, 2, ring), 20) << "the tail";
    int previous = -1;
    for (qreal degrees = 30; degrees <= 285; degrees += 30) {
        const int alpha = alphaAt(image, degrees, ring);
        EXPECT_GT(alpha, previous) << degrees;
        previous = alpha;
    }
    EXPECT_GT(previous, 190) << "the head is close to the full tint";
    EXPECT_EQ(alphaAt(image, 320, ring), 0) << "18% stays open";
    EXPECT_EQ(QColor::fromRgba(image.pixel(side / 2, side / 2)).alpha(), 0) << "no fill";
}
