#include "Controllers/RecorderPanelPlacement.h"

#include <cmath>

namespace RecorderPanelPlacement {

QPoint origin(const QRectF& availableArea, const QSizeF& panelSize, PillPosition position)
{
    const double width = panelSize.width();
    const double height = panelSize.height();
    double x = availableArea.center().x() - width / 2;
    switch (horizontalPlace(position)) {
    case PillHorizontalPlace::left: x = availableArea.left() + edgeMargin; break;
    case PillHorizontalPlace::right: x = availableArea.x() + availableArea.width() - width - edgeMargin; break;
    case PillHorizontalPlace::center: break;
    }
    double y = availableArea.center().y() - height / 2;
    switch (verticalPlace(position)) {
    case PillVerticalPlace::top: y = availableArea.top() + edgeMargin; break;
    case PillVerticalPlace::bottom: y = availableArea.y() + availableArea.height() - height - edgeMargin; break;
    case PillVerticalPlace::middle: break;
    }
    return {int(std::round(x)), int(std::round(y))};
}

}
