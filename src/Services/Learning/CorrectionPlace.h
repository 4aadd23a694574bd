#pragma once

#include "Platform/AtSpi/AtSpiObject.h"

#include <QRectF>
#include <QString>

// Where a followed field sits: its window, its rectangle on screen and its role, so that a field
// that replaces it at the same place can be followed on.
struct CorrectionPlace {
    AtSpiObject window;
    QRectF frame;
    QString role;

    bool operator==(const CorrectionPlace&) const = default;
};
