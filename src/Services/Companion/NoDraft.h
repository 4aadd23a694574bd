#pragma once

#include "Services/Companion/NoDraftReason.h"

#include <QPointF>
#include <QRectF>
#include <optional>

// A reason together with where on screen it is about. Rectangles are in screen points with the
// origin at the top left of the main screen and y growing downward.
struct NoDraft {
    NoDraftReason reason;
    // The frame of the field or pane the reason is about.
    std::optional<QRectF> area;
    // The caret in that field.
    std::optional<QRectF> caret;

    // The rectangle the notice is placed beside: the caret, else a mark at the bottom left of a
    // small field or inside the top left of a large one the pointer is not over, else a
    // line-high mark at the pointer.
    QRectF anchor(QPointF pointer) const;

    bool operator==(const NoDraft&) const = default;
};
