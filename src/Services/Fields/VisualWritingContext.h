#pragma once

#include <QRectF>
#include <QString>

// The text around the caret of an editor whose text is read off the screen rather than from the
// field: what stands before and after the caret, the region that was read and the caret itself.
struct VisualWritingContext {
    QString before;
    QString after;
    QRectF region;
    QRectF caret;

    bool operator==(const VisualWritingContext&) const = default;
};
