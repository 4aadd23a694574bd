#pragma once

#include <QColor>
#include <QStringView>

// A colour from 3, 6 or 8 hexadecimal characters (8 with alpha first). Never fails: unreadable
// text reads as 0, any other length gives opaque black.
QColor colorFromHex(QStringView text);
