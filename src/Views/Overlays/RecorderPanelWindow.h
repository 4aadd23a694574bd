#pragma once

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <memory>

class MiniRecorderView;
class OverlayWindow;
class QScreen;
class QWindow;

// The small floating window that holds the recorder pill (an OverlayWindow, cut to the pill
// when nothing composites). The pill's menus open as popup windows of their own beside it. Main
// thread only.
class RecorderPanelWindow : public QObject {
    Q_OBJECT

public:
    static constexpr QSize contentSize {520, 84};

    // Loads the panel's view for the pill; `isReady` tells whether that worked.
    explicit RecorderPanelWindow(MiniRecorderView& pill, QObject* parent = nullptr);
    ~RecorderPanelWindow() override;

    bool isReady() const;
    QWindow* window() const;

    // While true, clicks and hovering pass through to what lies below.
    bool ignoresMouseEvents() const;
    void setIgnoresMouseEvents(bool ignores);

    bool isVisible() const;
    // Shows the panel above other windows without activating it or the application.
    void orderFrontRegardless();
    void orderOut();

    QPoint frameOrigin() const;
    void setFrameOrigin(const QPoint& origin);
    QSize frameSize() const;
    // The screen the panel is on; none when there is no screen.
    QScreen* screen() const;

    // The menu that is open now, if any.
    QMenu* openMenu() const { return openMenu_; }

signals:
    void dotClicked();
    void accessibilityTurnOnRequested();

private slots:
    // `menu` is "mode", "microphone" or "language"; `anchor` the chip in screen coordinates.
    void showMenu(const QString& menu, const QRectF& anchor);
    void showContextMenu();
    void updateMask();

private:
    void popUp(std::unique_ptr<QMenu> menu, const QPoint& place);

    MiniRecorderView& pill_;
    std::unique_ptr<OverlayWindow> view_;
    QPointer<QMenu> openMenu_;
};
