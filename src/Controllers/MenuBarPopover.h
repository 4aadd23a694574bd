#pragma once

#include "Views/MenuBar/MenuBarPopoverWindow.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

class HistoryService;

// The popover of the tray icon: each opening makes a fresh view model over the history, so the
// day's figures and the relative dates are as of that moment, and a window beside the icon. Open
// and Quit close it before they act; a copied dictation leaves it open. Main thread only.
class MenuBarPopover : public QObject {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> openDashboard;
        std::function<void()> quit;
        std::function<void(const QString&)> copy;
    };

    MenuBarPopover(const HistoryService& history, Actions actions, QObject* parent = nullptr);
    ~MenuBarPopover() override;

    // Opens it beside the icon (by the pointer when `iconGeometry` is empty), or closes it when open.
    void toggle(const QRect& iconGeometry);
    void close();
    // The open popover's window, none while closed.
    MenuBarPopoverWindow* window() const { return window_; }

private:
    void open(const QRect& iconGeometry);

    const HistoryService& history_;
    Actions actions_;
    QPointer<MenuBarPopoverWindow> window_;
};
