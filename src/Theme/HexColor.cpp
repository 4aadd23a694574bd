#include "Theme/HexColor.h"

#include <QChar>

namespace {

bool isLetterOrDigit(QChar character)
{
    return character.isLetterOrNumber();
}

QStringView trimmedToLettersAndDigits(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && !isLetterOrDigit(text[begin])) {
        ++begin;
    }
    while (end > begin && !isLetterOrDigit(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

int hexDigit(QChar character)
{
    const char16_t c = character.unicode();
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// Reads digits from the start up to the first character that is not one, as a scanner of
// unsigned hexadecimal numbers does (a leading "0x" included); 0 when nothing can be read.
quint64 leadingHexValue(QStringView text)
{
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && hexDigit(text[2]) >= 0) {
        text = text.sliced(2);
    }
    quint64 value = 0;
    for (const QChar character : text) {
        const int digit = hexDigit(character);
        if (digit < 0) {
            break;
        }
        value = value << 4 | quint64(digit);
    }
    return value;
}

}

QColor colorFromHex(QStringView text)
{
    const QStringView trimmed = trimmedToLettersAndDigits(text);
    const quint64 value = leadingHexValue(trimmed);
    int red = 0, green = 0, blue = 0, alpha = 255;
    switch (trimmed.size()) {
    case 3:
        red = int(value >> 8 & 15) * 17;
        green = int(value >> 4 & 15) * 17;
        blue = int(value & 15) * 17;
        break;
    case 6:
        red = int(value >> 16 & 255);
        green = int(value >> 8 & 255);
        blue = int(value & 255);
        break;
    case 8:
        alpha = int(value >> 24 & 255);
        red = int(value >> 16 & 255);
        green = int(value >> 8 & 255);
        blue = int(value & 255);
        break;
    default: break;
    }
    return QColor::fromRgb(red, green, blue, alpha);
}
