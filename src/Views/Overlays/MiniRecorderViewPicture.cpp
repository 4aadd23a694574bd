#include "Theme/Typography.h"
#include "Views/Overlays/ChevronShape.h"
#include "Views/Overlays/MiniRecorderView.h"
#include "Views/Overlays/PillGeometry.h"

#include <QFontMetricsF>

void MiniRecorderView::setTextMeasure(PillTextMeasure measure)
{
    textMeasure_ = std::move(measure);
    emit measuresChanged();
}

PillTextMeasure MiniRecorderView::labelMeasure() const
{
    return textMeasure_ ? textMeasure_ : [font = Typography::pillLabel()](const QString& text) {
        return QFontMetricsF(font).horizontalAdvance(text);
    };
}

PillGeometry::Measures MiniRecorderView::currentMeasures() const
{
    return PillGeometry::measures(displayPhase(), expanded_, statusMessage_, labelMeasure());
}

double MiniRecorderView::pillWidth() const
{
    return currentMeasures().width;
}

double MiniRecorderView::pillHeight() const
{
    return currentMeasures().height;
}

int MiniRecorderView::statusLineCount() const
{
    return PillGeometry::statusLines(statusMessage_, labelMeasure());
}

double MiniRecorderView::statusLineHeight()
{
    return PillGeometry::statusLineHeight;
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
