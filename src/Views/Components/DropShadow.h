#pragma once

#include "Views/Components/RasterItem.h"

#include <QColor>
#include <QImage>
#include <QtQml/qqmlregistration.h>

// A blurred shadow of a rounded rectangle, painted on the CPU: shader effects draw nothing under
// the software renderer. The item reaches `reach` beyond the shape on every side, so a view
// anchors it to the shape with margins of -reach.
class DropShadow : public RasterItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY shapeChanged)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY shapeChanged)
    Q_PROPERTY(qreal shadowOpacity READ shadowOpacity WRITE setShadowOpacity NOTIFY shapeChanged)
    Q_PROPERTY(qreal reach READ reach NOTIFY shapeChanged)

public:
    explicit DropShadow(QQuickItem* parent = nullptr);

    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    qreal blur() const { return blur_; }
    void setBlur(qreal blur);
    qreal offsetY() const { return offsetY_; }
    void setOffsetY(qreal offset);
    qreal shadowOpacity() const { return opacity_; }
    void setShadowOpacity(qreal opacity);
    qreal reach() const;
    static qreal reachFor(qreal blur, qreal offsetY);

    // The shadow of a shape of `shapeSize` in an image `reach` larger on every side.
    static QImage render(QSizeF shapeSize, qreal cornerRadius, qreal blur, qreal offsetY, qreal opacity);

signals:
    void shapeChanged();

protected:
    void paint(QPainter& painter, QSizeF size) const override;

private:
    void setShapeValue(qreal& member, qreal value);

    qreal cornerRadius_ = 0;
    qreal blur_ = 0;
    qreal offsetY_ = 0;
    qreal opacity_ = 0;
};
