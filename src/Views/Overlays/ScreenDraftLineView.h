#pragma once

#include "Views/Overlays/ScreenDraftLineLayout.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

// One recognised line in the screen-draft choice: the text, wrapped to the item's width, with a
// caret at the marked place, and a click that reports the place clicked. It never takes the
// keyboard focus.
class ScreenDraftLineView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The marked character offset when this is the marked line; undefined for the other lines.
    Q_PROPERTY(QVariant position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor caretColor READ caretColor WRITE setCaretColor NOTIFY caretColorChanged)

public:
    explicit ScreenDraftLineView(QQuickItem* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    QVariant position() const { return position_; }
    void setPosition(const QVariant& position);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor caretColor() const { return caretColor_; }
    void setCaretColor(const QColor& color);

    // The laid-out line at the item's width.
    const ScreenDraftLineLayout& layout() const;

    void paint(QPainter* painter) override;

signals:
    void textChanged();
    void positionChanged();
    void colorChanged();
    void caretColorChanged();
    // A click at that character offset.
    void selected(qsizetype character);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::optional<qsizetype> markedPosition() const;
    void relayout();

    QString text_;
    QVariant position_;
    QColor color_;
    QColor caretColor_;
    std::unique_ptr<ScreenDraftLineLayout> layout_;
};
