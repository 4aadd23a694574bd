#include "Services/Fields/NearbyTextJoin.h"

namespace NearbyText {

namespace {

const QString joinsNextWithoutSpace = QStringLiteral("([{\u201C\u2018/@#-");
const QString joinsPreviousWithoutSpace = QStringLiteral(".,;:!?)]}\u2026\u2019\u201D");

char32_t firstCodePoint(const QString& text)
{
    return QStringView(text).left(2).toUcs4().front();
}

char32_t lastCodePoint(const QString& text)
{
    const qsizetype start = text.size() >= 2 && text.back().isLowSurrogate() ? text.size() - 2 : text.size() - 1;
    return QStringView(text).mid(start).toUcs4().front();
}

bool contains(const QString& set, char32_t character)
{
    return character <= 0xFFFF && set.contains(QChar(static_cast<char16_t>(character)));
}

}

QString join(const QStringList& parts)
{
    QString joined;
    for (const QString& part : parts) {
        if (!joined.isEmpty() && !part.isEmpty()) {
            const char32_t last = lastCodePoint(joined);
            const char32_t first = firstCodePoint(part);
            const bool needsSpace = !QChar::isSpace(last) && !QChar::isSpace(first)
                && !contains(joinsNextWithoutSpace, last) && !contains(joinsPreviousWithoutSpace, first);
            if (needsSpace) {
                joined += QLatin1Char(' ');
            }
        }
        joined += part;
    }
    return joined;
}

}
