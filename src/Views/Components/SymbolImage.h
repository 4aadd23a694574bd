#pragma once

#include "Views/Components/RasterItem.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A named symbol in one colour, drawn from the bundled icons at the item's size. Drawn into an
// owned texture rather than served to an Image: the software render loop keeps the textures of
// Image elements past the last window.
class SymbolImage : public RasterItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)

public:
    explicit SymbolImage(QQuickItem* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

signals:
    void lookChanged();

protected:
    void paint(QPainter& painter, QSizeF size) const override;

private:
    QString symbol_;
    QColor color_ = Qt::black;
};
