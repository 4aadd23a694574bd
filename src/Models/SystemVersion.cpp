#include "Models/SystemVersion.h"

#include <QStringList>
#include <array>
#include <gnu/libc-version.h>

SystemVersion SystemVersion::parse(const QString& dotted)
{
    const QStringList pieces = dotted.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    std::array<qint64, 3> numbers {};
    for (qsizetype index = 0; index < std::min<qsizetype>(pieces.size(), 3); ++index) {
        // toLongLong takes a leading sign and refuses anything else, or a value past 64 bits,
        // with 0, but it also forgives surrounding spaces, which a piece must not have.
        const QString& piece = pieces[index];
        const bool padded = piece.trimmed().size() != piece.size();
        numbers[static_cast<std::size_t>(index)] = padded ? 0 : piece.toLongLong();
    }
    return {numbers[0], numbers[1], numbers[2]};
}

SystemVersion SystemVersion::running()
{
    return parse(QString::fromLatin1(gnu_get_libc_version()));
}
