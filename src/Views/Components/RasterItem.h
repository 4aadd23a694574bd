#pragma once

#include <QImage>
#include <QQuickItem>

// An item drawn on the CPU into an image that the scene graph shows as a texture; shader effects
// draw nothing under the software renderer. Subclasses paint the picture at the item's size.
class RasterItem : public QQuickItem {
    Q_OBJECT

public:
    explicit RasterItem(QQuickItem* parent = nullptr);

protected:
    virtual void paint(QPainter& painter, QSizeF size) const = 0;

    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
};
