#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QQuickView>
#include <QRectF>
#include <memory>

class QQuickItem;

// A floating window of Tarvik's own above the app the user works in: override-redirect, so the
// window manager never moves, hides or focuses it and it shows on every workspace and over
// full-screen windows; it never takes the keyboard focus and is shown without activating
// anything. Its background is clear; without a compositing manager that would show black, so the
// window is then cut to the shape of what it draws. Main thread only.
class OverlayWindow : public QQuickView {
    Q_OBJECT

public:
    OverlayWindow();
    ~OverlayWindow() override;

    // While true, clicks and hovering pass through to what lies below.
    bool ignoresMouseEvents() const { return ignoresMouseEvents_; }
    void setIgnoresMouseEvents(bool ignores);

    // Shows the window above other windows without activating it or the application.
    void orderFrontRegardless();
    void orderOut() { hide(); }

    // The drawn part, in window coordinates.
    void setShape(const QPainterPath& shape);

    // Puts `card` (a QML file of the Tarvik module, path from the source folder) over `view` into
    // the window, `width` wide or at its own width when 0, and places the window beside `anchor`
    // within `visibleFrame` by the panel placement rule, following the card's size as it
    // settles. False when the card cannot be made.
    bool present(const QString& card, QObject* view, int width, const QRectF& anchor, const QRectF& visibleFrame);
    QQuickItem* card() const { return card_.get(); }

    // Has a screen reader say `text`: an alert in the window becomes showing.
    void announce(const QString& text);

private:
    void updateMask();
    void fit();

    bool ignoresMouseEvents_ = true;
    bool cutsToShape_ = false;
    QPainterPath shape_;
    std::unique_ptr<QQuickItem> card_;
    std::unique_ptr<QQuickItem> alert_;
    QRectF anchor_;
    QRectF visibleFrame_;
};
