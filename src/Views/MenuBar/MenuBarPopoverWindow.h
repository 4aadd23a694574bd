#pragma once

#include <QQuickView>

class MenuBarDashboardModel;

// The tray popover's window: a popup that takes the keyboard and the pointer once it is on
// screen, so that it closes on Escape or on a click anywhere outside it, with or without a window
// manager. Shows MenuBarDashboardView over the model it is given, at the view's own height.
// Main thread only.
class MenuBarPopoverWindow : public QQuickView {
    Q_OBJECT

public:
    explicit MenuBarPopoverWindow(MenuBarDashboardModel& model);

    // False when the view could not be made.
    bool isReady() const { return rootObject() != nullptr; }

protected:
    void exposeEvent(QExposeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void grabInput();

    bool hasGrab_ = false;
    int grabAttempts_ = 0;
};
