#pragma once

#include "Platform/X11/XcbHandles.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <optional>
#include <vector>

// The top-level windows of other apps and what they say about themselves, read over an xcb
// connection of its own, so any thread may ask. Under a window manager the windows are those it
// lists; without one, the children of the root window.
class X11ClientWindows {
public:
    // Connects to the named display (the DISPLAY variable when empty) on first need.
    explicit X11ClientWindows(QString displayName = QString());

    static X11ClientWindows& shared();

    // The windows whose _NET_WM_PID is the process, in the window manager's order.
    std::vector<std::uint32_t> windows(qint64 processId);
    // The window the window manager calls active (_NET_ACTIVE_WINDOW); nothing without one.
    std::optional<std::uint32_t> activeWindow();
    // The process that owns the window, by its _NET_WM_PID.
    std::optional<qint64> processId(std::uint32_t window);
    // A text property (STRING or UTF8_STRING) of a window.
    std::optional<QString> text(std::uint32_t window, const char* propertyName);
    // The class half of WM_CLASS.
    std::optional<QString> windowClass(std::uint32_t window);
    // The title, _NET_WM_NAME or else WM_NAME.
    std::optional<QString> title(std::uint32_t window);
    // The process's window nearest the top of the window manager's stacking order
    // (_NET_CLIENT_LIST_STACKING); nothing when it has none there.
    std::optional<std::uint32_t> topmostWindow(qint64 processId);
    // Whether the window manager still lists the window.
    bool isListed(std::uint32_t window);
    // Asks the window manager to raise and focus the window, the way a pager does.
    bool activate(std::uint32_t window);

private:
    xcb_connection_t* connection();
    std::uint32_t atom(const char* name);
    std::vector<std::uint32_t> candidates();
    std::vector<std::uint32_t> windowList(const char* propertyName);
    std::optional<QByteArray> property(std::uint32_t window, std::uint32_t name, std::uint32_t type);
    std::optional<std::uint32_t> cardinal(std::uint32_t window, const char* name, std::uint32_t type);
    std::uint32_t serverTime();

    QString displayName_;
    QMutex mutex_;
    XcbConnection connection_;
    bool hasFailed_ = false;
    std::uint32_t root_ = 0;
    QHash<QByteArray, std::uint32_t> atoms_;
};
