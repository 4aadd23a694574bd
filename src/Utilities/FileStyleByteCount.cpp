#include "Utilities/FileStyleByteCount.h"

#include <QLocale>
#include <array>
#include <cmath>

QString fileStyleByteCount(qint64 bytes)
{
    struct Unit {
        const char* name;
        int fractionDigits;
    };
    static constexpr std::array<Unit, 6> units = {{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};
    const QLocale locale;
    if (bytes < 1000) {
        return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(locale.toString(bytes));
    }
    double value = static_cast<double>(bytes);
    for (std::size_t index = 0; index < units.size(); ++index) {
        value /= 1000;
        const double scale = std::pow(10.0, units[index].fractionDigits);
        const double rounded = std::round(value * scale) / scale;
        if (rounded < 1000 || index + 1 == units.size()) {
            QString number = locale.toString(rounded, 'f', units[index].fractionDigits);
            if (units[index].fractionDigits > 0) {
                while (number.endsWith(locale.zeroDigit())) {
                    number.chop(locale.zeroDigit().size());
                }
                if (number.endsWith(locale.decimalPoint())) {
                    number.chop(locale.decimalPoint().size());
                }
            }
            return number + QLatin1Char(' ') + QLatin1String(units[index].name);
        }
    }
    return {};
}
