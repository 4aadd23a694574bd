#pragma once

#include <QByteArray>
#include <QString>

// The last `count` bytes of UTF-8 output, decoded. Invalid UTF-8 becomes the replacement
// character, and the bytes of a character cut at the front give one rather than one each.
QString decodedUtf8Tail(const QByteArray& bytes, qsizetype count);
