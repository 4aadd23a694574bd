#pragma once

#include "Models/PillPosition.h"

#include <QPoint>
#include <QRectF>
#include <QSizeF>

namespace RecorderPanelPlacement {

// The recorder panel's distance from the edges of the screen's available area.
inline constexpr double edgeMargin = 8;

// The panel's top-left corner for a place on an available area, in screen coordinates with y
// growing downwards; each coordinate rounded to the nearest whole point, halves away from zero.
QPoint origin(const QRectF& availableArea, const QSizeF& panelSize, PillPosition position);

}
