#include "Views/Screens/Models/SpeechModelDownloadBytes.h"

#include <QStringList>
#include <charconv>
#include <cmath>

namespace {

// 2^63, the first value past the largest 64-bit integer; exact as a double.
constexpr double speechModelBytesLimit = 9223372036854775808.0;

std::optional<double> speechModelSizeNumber(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const char* const end = bytes.constData() + bytes.size();
    double value = 0;
    const auto [stop, error] = std::from_chars(bytes.constData(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}

qint64 speechModelDownloadBytes(const AIModel& model)
{
    QString text = model.size;
    text.remove(u'~');
    const QStringList pieces = text.split(u' ', Qt::SkipEmptyParts);
    if (pieces.size() != 2) {
        return model.expectedSizeBytes;
    }
    const std::optional<double> number = speechModelSizeNumber(pieces[0]);
    const QString unit = pieces[1].toUpper();
    if (!number || (unit != u"GB" && unit != u"MB")) {
        return model.expectedSizeBytes;
    }
    const double bytes = *number * (unit == u"GB" ? 1e9 : 1e6);
    if (!std::isfinite(bytes) || bytes < -speechModelBytesLimit || bytes >= speechModelBytesLimit) {
        return model.expectedSizeBytes;
    }
    return static_cast<qint64>(bytes);
}
