#include "Controllers/MenuBarPopoverPlacement.h"

#include <algorithm>

namespace MenuBarPopoverPlacement {

QPoint origin(const QRect& iconGeometry, const QPoint& pointer, const QSize& popoverSize, const QRect& screenArea)
{
    // A pointer is a point: no width, its top its bottom.
    const QRect anchor = iconGeometry.isEmpty() ? QRect(pointer, QSize(0, 0)) : iconGeometry;
    int x = (2 * anchor.x() + anchor.width() - popoverSize.width()) / 2;
    int y = anchor.y() + anchor.height() + gap;
    if (y + popoverSize.height() > screenArea.y() + screenArea.height()) {
        y = anchor.y() - gap - popoverSize.height();
    }
    // Where the popover is larger than the area, its top-left corner stays on screen.
    x = std::max(screenArea.left(), std::min(x, screenArea.right() + 1 - popoverSize.width()));
    y = std::max(screenArea.top(), std::min(y, screenArea.bottom() + 1 - popoverSize.height()));
    return {x, y};
}

}
