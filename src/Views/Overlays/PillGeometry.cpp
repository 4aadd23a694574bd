#include "Views/Overlays/PillGeometry.h"

#include <algorithm>
#include <cmath>

namespace PillGeometry {

namespace {

constexpr double horizontalPadding = 20;
constexpr double quietLevel = 0.02;
constexpr double fullGainPeak = 0.08;
constexpr double smallestReference = 0.05;
constexpr double shortestBar = 2;

Measures capsule(double width)
{
    return {width, 44, 22, 0.45, 14, 5};
}

}

double fittedPillWidth(double minimum, const QString& text, double leading, const TextMeasure& measure)
{
    const double fitted = std::ceil(measure(text) + leading) + 2 * horizontalPadding;
    return std::min(std::max(fitted, minimum), widestPill);
}

int statusLines(const QString& text, const TextMeasure& measure)
{
    const double lineWidth = widestPill - 2 * horizontalPadding;
    int lines = 1;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (line.isEmpty() || measure(longer) <= lineWidth) {
            line = longer;
        } else {
            ++lines;
            line = word;
        }
    }
    return std::min(lines, mostStatusLines);
}

Measures measures(MiniRecorderView::RecorderPhase phase, bool expanded, const QString& statusMessage,
                  const TextMeasure& measure)
{
    using Phase = MiniRecorderView::RecorderPhase;
    switch (phase) {
    case Phase::idle: return {58, 24, 12, 0.35, 8, 3};
    case Phase::languageChanged: return capsule(230);
    case Phase::warming: return capsule(fittedPillWidth(warmingMinimumWidth, warmingText, warmingLeading, measure));
    case Phase::processing: {
        Measures frame = capsule(fittedPillWidth(processingMinimumWidth, statusMessage, 0, measure));
        frame.height += (statusLines(statusMessage, measure) - 1) * statusLineHeight;
        return frame;
    }
    case Phase::recording: return capsule(expanded ? expandedRecordingWidth : recordingWidth);
    }
    return {};
}

QList<QRectF> waveBars(const QList<float>& samples, const QSizeF& area)
{
    if (samples.isEmpty()) {
        return {};
    }
    const qsizetype count = std::max<qsizetype>(qsizetype(area.width() / waveBarPitch), 1);
    const QList<float> visible = samples.mid(std::max<qsizetype>(samples.size() - count, 0));
    QList<double> levels;
    for (const float sample : visible) {
        levels.append(std::max(double(sample) - quietLevel, 0.0));
    }
    const double peak = *std::max_element(levels.cbegin(), levels.cend());
    const double gain = std::min(peak / fullGainPeak, 1.0);
    const double reference = std::max(peak, smallestReference);
    QList<QRectF> bars;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const double height = std::max(area.height() * gain * std::min(levels[i] / reference, 1.0), shortestBar);
        bars.append(QRectF(waveBarPitch * double(i), area.height() / 2 - height / 2, waveBarWidth, height));
    }
    return bars;
}

QString elapsedString(const std::optional<QDateTime>& start, const QDateTime& now)
{
    if (!start) {
        return QStringLiteral("0:00");
    }
    const qint64 seconds = std::max<qint64>(start->msecsTo(now) / 1000, 0);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}
