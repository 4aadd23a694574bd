#pragma once

#include <QPointF>
#include <QRectF>
#include <array>

// An open chevron outline, as the pill's menu chips draw it twice (one up, one down). Three
// points of an open polyline in a rectangle, y growing downwards.
struct ChevronShape {
    bool pointsUp = true;

    std::array<QPointF, 3> points(const QRectF& rect) const
    {
        if (pointsUp) {
            return {QPointF(rect.left(), rect.bottom()), QPointF(rect.center().x(), rect.top()),
                    QPointF(rect.right(), rect.bottom())};
        }
        return {QPointF(rect.left(), rect.top()), QPointF(rect.center().x(), rect.bottom()),
                QPointF(rect.right(), rect.top())};
    }
};
