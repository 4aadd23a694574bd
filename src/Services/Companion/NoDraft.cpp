#include "Services/Companion/NoDraft.h"

#include <algorithm>

namespace {

constexpr double smallAreaHeight = 160;
constexpr double markWidth = 1;
constexpr double markHeight = 18;

}

QRectF NoDraft::anchor(QPointF pointer) const
{
    if (caret) {
        return *caret;
    }
    if (area && area->width() > 0 && area->height() > 0) {
        if (area->height() <= smallAreaHeight) {
            const double height = std::min(area->height(), 20.0);
            return {area->left() + 4, area->bottom() - height, markWidth, height};
        }
        if (!area->contains(pointer)) {
            return {area->left() + 16, area->top() + 16, markWidth, markHeight};
        }
    }
    return {pointer.x(), pointer.y() - markHeight / 2, markWidth, markHeight};
}
