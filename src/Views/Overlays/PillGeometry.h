#pragma once

#include "Views/Overlays/MiniRecorderView.h"
#include "Views/Overlays/PillTextMeasure.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>

// The numbers behind the recorder pill's picture, kept out of QML so that they can be checked.
namespace PillGeometry {

// The pill's frame and shadow in one displayed phase.
struct Measures {
    double width = 0;
    double height = 0;
    double cornerRadius = 0;
    double shadowOpacity = 0;
    double shadowRadius = 0;
    double shadowOffsetY = 0;

    friend bool operator==(const Measures&, const Measures&) = default;
};

using TextMeasure = PillTextMeasure;

inline constexpr double recordingWidth = 250;
inline constexpr double expandedRecordingWidth = 460;
inline constexpr double widestPill = 480;
inline constexpr double warmingMinimumWidth = 200;
inline constexpr double warmingLeading = 24;
inline constexpr double processingMinimumWidth = 210;
// A status wider than the widest pill wraps, each line at this height, up to the most lines.
inline constexpr double statusLineHeight = 18;
inline constexpr int mostStatusLines = 3;
inline constexpr std::array<double, 5> idleBarLevels {0.5, 0.85, 1.0, 0.85, 0.5};
inline constexpr double idleBarScale = 12;
inline constexpr double waveBarPitch = 4.5;
inline constexpr double waveBarWidth = 2.5;
inline const QString warmingText = QStringLiteral("Loading the speech model…");

// The text's measured width plus the leading space, rounded up, plus 20 of padding on each
// side; at least `minimum` and at most the widest pill (a longer text wraps, not widened for).
double fittedPillWidth(double minimum, const QString& text, double leading, const TextMeasure& measure);

// The lines a status takes in the widest pill, broken between words; at most the most lines.
int statusLines(const QString& text, const TextMeasure& measure);

// The frame of a phase; `expanded` and `statusMessage` matter only where the phase uses them.
Measures measures(MiniRecorderView::RecorderPhase phase, bool expanded, const QString& statusMessage,
                  const TextMeasure& measure);

// The bars of the live wave in an area, left to right: the newest samples, one bar per 4.5
// points, scaled so that the loudest visible sample fills the height once it is loud enough.
QList<QRectF> waveBars(const QList<float>& samples, const QSizeF& area);

// Whole minutes and seconds since the start ("%d:%02d"); "0:00" without a start.
QString elapsedString(const std::optional<QDateTime>& start, const QDateTime& now);

}
