#include "App/DockIconPolicy.h"

#include <algorithm>

namespace DockIconPolicy {

bool isDashboardWindow(const Window& window)
{
    if (window.identifier.contains(QLatin1String("main-dashboard"))) {
        return true;
    }
    for (const char* excluded : {"StatusBar", "Popup", "MenuBar"}) {
        if (window.className.contains(QLatin1String(excluded))) {
            return false;
        }
    }
    return window.size.width() >= 600 && window.size.height() >= 400;
}

bool wantsRegularPolicy(const std::vector<Window>& windows)
{
    return std::any_of(windows.begin(), windows.end(), [](const Window& window) {
        return window.isVisible && !window.isPanel && isDashboardWindow(window);
    });
}

}
