#include "Services/RecordingFileName.h"

#include <array>
#include <charconv>
#include <string_view>

namespace RecordingFileName {

QString make(double secondsSince1970)
{
    std::array<char, 64> digits {};
    const auto result =
        std::to_chars(digits.data(), digits.data() + digits.size(), secondsSince1970, std::chars_format::fixed);
    std::string_view text(digits.data(), static_cast<size_t>(result.ptr - digits.data()));
    QString seconds = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    if (!seconds.contains(QLatin1Char('.'))) {
        seconds += QStringLiteral(".0");
    }
    return QStringLiteral("recording-%1.wav").arg(seconds);
}

std::optional<double> secondsSince1970(const QString& path)
{
    QString moment = path.mid(path.lastIndexOf(QLatin1Char('-')) + 1);
    moment.remove(QStringLiteral(".wav"));
    bool ok = false;
    const double seconds = moment.toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return seconds;
}

}
