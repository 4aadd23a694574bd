#pragma once

#include "Views/Components/RasterItem.h"
#include <QColor>
#include <QList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The waveform strip's bars: a new random shape each time it comes on screen and for each later
// recording, kept across redraws; bars left of the playback position in the played colour.
class WaveformBars : public RasterItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl audioUrl READ audioUrl WRITE setAudioUrl NOTIFY audioUrlChanged)
    Q_PROPERTY(double currentTime READ currentTime WRITE setCurrentTime NOTIFY progressChanged)
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY progressChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QColor restColor READ restColor WRITE setRestColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor playedColor READ playedColor WRITE setPlayedColor NOTIFY colorsChanged)

public:
    static constexpr qreal lineWidth = 1.5;

    explicit WaveformBars(QQuickItem* parent = nullptr);

    QUrl audioUrl() const { return audioUrl_; }
    void setAudioUrl(const QUrl& url);
    double currentTime() const { return currentTime_; }
    void setCurrentTime(double seconds);
    double duration() const { return duration_; }
    void setDuration(double seconds);
    double progress() const;
    QColor restColor() const { return restColor_; }
    void setRestColor(const QColor& color);
    QColor playedColor() const { return playedColor_; }
    void setPlayedColor(const QColor& color);

    const QList<float>& samples() const { return samples_; }
    // The view came on screen: a new shape.
    void appear();

signals:
    void audioUrlChanged();
    void progressChanged();
    void colorsChanged();

protected:
    void paint(QPainter& painter, QSizeF size) const override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QUrl audioUrl_;
    double currentTime_ = 0;
    double duration_ = 0;
    QColor restColor_ = Qt::gray;
    QColor playedColor_ = Qt::black;
    QList<float> samples_;
    bool hasAppeared_ = false;
};
