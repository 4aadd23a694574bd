#pragma once

#include <QString>
#include <QtGlobal>

// A byte count the way file managers show it: decimal units, more fraction digits for larger
// units, no trailing zeros ("12.4 MB", "530 KB", "1 byte").
QString fileStyleByteCount(qint64 bytes);
