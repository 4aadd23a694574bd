#include "Utilities/Utf8Tail.h"

#include <QByteArrayView>

namespace {

bool isUtf8ContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}

QString decodedUtf8Tail(const QByteArray& bytes, qsizetype count)
{
    if (bytes.size() <= count) {
        return QString::fromUtf8(bytes);
    }
    const QByteArrayView tail = QByteArrayView(bytes).last(count);
    qsizetype cut = 0;
    while (cut < 3 && cut < tail.size() && isUtf8ContinuationByte(tail[cut])) {
        ++cut;
    }
    const QString decoded = QString::fromUtf8(tail.sliced(cut));
    return cut == 0 ? decoded : QChar(QChar::ReplacementCharacter) + decoded;
}
