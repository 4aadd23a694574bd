#include "Services/UpdateInstallProgress.h"

#include "Utilities/FileStyleByteCount.h"

#include <algorithm>

double UpdateInstallProgress::eased(double current, double target)
{
    const double bounded = std::min(std::max(target, current), 1.0);
    const double next = current + (bounded - current) * 0.45;
    return bounded - next < 0.01 ? bounded : next;
}

QString UpdateInstallProgress::downloadStatus(qint64 written, std::optional<qint64> total, double secondsElapsed)
{
    const double speed = static_cast<double>(written) / std::max(secondsElapsed, 0.1);
    const QString speedText = fileStyleByteCount(static_cast<qint64>(speed)) + QStringLiteral("/s");
    if (total && *total >= 1) {
        const auto percent = static_cast<qint64>(static_cast<double>(written) / static_cast<double>(*total) * 100.0);
        return fileStyleByteCount(written) + QStringLiteral(" of ") + fileStyleByteCount(*total) + QStringLiteral(" • ")
            + speedText + QStringLiteral(" • ") + QString::number(percent) + QLatin1Char('%');
    }
    return fileStyleByteCount(written) + QStringLiteral(" downloaded • ") + speedText;
}
