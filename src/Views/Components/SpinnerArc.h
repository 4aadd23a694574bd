#pragma once

#include "Views/Components/RasterItem.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

// The still picture of the spinner: 82% of a circle from three o'clock clockwise, fading in
// from clear at its tail to the tint at its head. Spinner.qml turns it.
class SpinnerArc : public RasterItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lookChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY lookChanged)

public:
    static constexpr qreal drawnFraction = 0.82;

    explicit SpinnerArc(QQuickItem* parent = nullptr);

    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);
    QColor tint() const { return tint_; }
    void setTint(const QColor& tint);

    static void paintArc(QPainter& painter, qreal side, qreal lineWidth, const QColor& tint);

signals:
    void lookChanged();

protected:
    void paint(QPainter& painter, QSizeF size) const override;

private:
    qreal lineWidth_ = 2;
    QColor tint_ = Qt::black;
};
