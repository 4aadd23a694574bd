#include "Views/Components/WaveformBars.h"

#include "Views/Components/Waveform.h"

#include <QPainter>
#include <QQuickWindow>

WaveformBars::WaveformBars(QQuickItem* parent)
    : RasterItem(parent)
{
    connect(this, &WaveformBars::progressChanged, this, [this] { update(); });
    connect(this, &WaveformBars::colorsChanged, this, [this] { update(); });
}

void WaveformBars::setAudioUrl(const QUrl& url)
{
    if (audioUrl_ == url) {
        return;
    }
    audioUrl_ = url;
    emit audioUrlChanged();
    if (hasAppeared_) {
        samples_ = Waveform::generateSamples();
        update();
    }
}

void WaveformBars::setCurrentTime(double seconds)
{
    if (currentTime_ != seconds) {
        currentTime_ = seconds;
        emit progressChanged();
    }
}

void WaveformBars::setDuration(double seconds)
{
    if (duration_ != seconds) {
        duration_ = seconds;
        emit progressChanged();
    }
}

double WaveformBars::progress() const
{
    return Waveform::progress(currentTime_, duration_);
}

void WaveformBars::setRestColor(const QColor& color)
{
    if (restColor_ != color) {
        restColor_ = color;
        emit colorsChanged();
    }
}

void WaveformBars::setPlayedColor(const QColor& color)
{
    if (playedColor_ != color) {
        playedColor_ = color;
        emit colorsChanged();
    }
}

void WaveformBars::appear()
{
    hasAppeared_ = true;
    samples_ = Waveform::generateSamples();
    update();
}

void WaveformBars::itemChange(ItemChange change, const ItemChangeData& value)
{
    RasterItem::itemChange(change, value);
    const bool cameOnScreen = (change == ItemSceneChange && value.window && isVisible())
        || (change == ItemVisibleHasChanged && value.boolValue && window());
    if (cameOnScreen) {
        appear();
    }
}

void WaveformBars::paint(QPainter& painter, QSizeF size) const
{
    const QPainterPath path = Waveform::waveformPath(size, samples_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(restColor_, lineWidth));
    painter.setClipRect(QRectF(0, 0, size.width() * std::max(0.0, progress()), size.height()));
    painter.strokePath(path, QPen(playedColor_, lineWidth));
}
