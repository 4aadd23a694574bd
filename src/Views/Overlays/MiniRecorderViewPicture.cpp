#include "Views/Overlays/ChevronShape.h"
#include "Views/Overlays/DesktopColorScheme.h"
#include "Views/Overlays/MiniRecorderView.h"
#include "Views/Overlays/PillGeometry.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr int labelPixelSize = 13;
constexpr int timePixelSize = 12;
constexpr int darkPaletteLightness = 128;

QFont systemMediumFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Medium);
    return font;
}

}

QFont MiniRecorderView::labelFont() const
{
    return systemMediumFont(labelPixelSize);
}

QFont MiniRecorderView::timeFont() const
{
    // Digits of one width keep the time from jittering as it ticks.
    QFont font = systemMediumFont(timePixelSize);
    font.setStyleHint(QFont::Monospace);
    return font;
}

void MiniRecorderView::setTextMeasure(PillTextMeasure measure)
{
    textMeasure_ = std::move(measure);
    emit measuresChanged();
}

PillGeometry::Measures MiniRecorderView::currentMeasures() const
{
    const PillTextMeasure measure = textMeasure_ ? textMeasure_ : [font = labelFont()](const QString& text) {
        return QFontMetricsF(font).horizontalAdvance(text);
    };
    return PillGeometry::measures(displayPhase(), expanded_, statusMessage_, measure);
}

double MiniRecorderView::pillWidth() const
{
    return currentMeasures().width;
}

double MiniRecorderView::pillHeight() const
{
    return currentMeasures().height;
}

double MiniRecorderView::cornerRadius() const
{
    return currentMeasures().cornerRadius;
}

double MiniRecorderView::shadowOpacity() const
{
    return currentMeasures().shadowOpacity;
}

double MiniRecorderView::shadowRadius() const
{
    return currentMeasures().shadowRadius;
}

double MiniRecorderView::shadowOffsetY() const
{
    return currentMeasures().shadowOffsetY;
}

void MiniRecorderView::setDesktopColorScheme(DesktopColorScheme* scheme)
{
    if (desktopColorScheme_) {
        disconnect(desktopColorScheme_, nullptr, this, nullptr);
    }
    desktopColorScheme_ = scheme;
    if (scheme) {
        connect(scheme, &DesktopColorScheme::changed, this, &MiniRecorderView::pillIsDarkChanged);
    }
    emit pillIsDarkChanged();
}

bool MiniRecorderView::pillIsDark() const
{
    std::optional<bool> desktopIsDark = desktopColorScheme_ ? desktopColorScheme_->prefersDark() : std::nullopt;
    if (!desktopIsDark) {
        const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        desktopIsDark =
            application && QGuiApplication::palette().color(QPalette::Window).lightness() < darkPaletteLightness;
    }
    return PillGeometry::pillIsDark(appTheme(), *desktopIsDark);
}

QString MiniRecorderView::elapsedString() const
{
    return PillGeometry::elapsedString(recordingStart_ ? recordingStart_ : audioRecorder_.recordingStartTime(),
                                       QDateTime::currentDateTime());
}

QVariantList MiniRecorderView::waveBars(double width, double height) const
{
    QVariantList bars;
    for (const QRectF& bar : PillGeometry::waveBars(audioRecorder_.liveWaveSamples(), QSizeF(width, height))) {
        bars.append(bar);
    }
    return bars;
}

QVariantList MiniRecorderView::chevronPoints(double width, double height, bool pointsUp) const
{
    QVariantList points;
    for (const QPointF& point : ChevronShape {pointsUp}.points(QRectF(0, 0, width, height))) {
        points.append(point);
    }
    return points;
}
