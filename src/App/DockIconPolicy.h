#pragma once

#include <QSizeF>
#include <QString>
#include <vector>

// When Tarvik would be an ordinary app with a dock icon rather than a tray-only one: while its
// main window, or another large window of its own, is on screen. Linux desktops have no such
// switch, so nothing applies the answer; it is kept so the rule stays in one tested place should
// a desktop offer one.
namespace DockIconPolicy {

struct Window {
    bool isVisible = false;
    bool isPanel = false;
    QString identifier;
    QString className;
    QSizeF size;
};

// The main window by its identifier; not the tray's own or pop-up windows; otherwise any window
// of at least 600 by 400.
bool isDashboardWindow(const Window& window);
// Whether any visible window that is not a panel counts.
bool wantsRegularPolicy(const std::vector<Window>& windows);

}
