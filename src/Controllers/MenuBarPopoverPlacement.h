#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace MenuBarPopoverPlacement {

// Between the tray icon and the popover.
inline constexpr int gap = 4;

// The popover's top-left corner: centred below the tray icon, or above it when the screen has no
// room below (a panel at the bottom), then moved inside `screenArea` as far as it must. A tray
// that reports no geometry for its icon (an empty rectangle) places it by the pointer instead.
QPoint origin(const QRect& iconGeometry, const QPoint& pointer, const QSize& popoverSize, const QRect& screenArea);

}
