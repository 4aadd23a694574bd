#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class AppIdentity;
class X11ClientWindows;

// The app the user is working in: the owner of the window the window manager calls active.
// Any thread may ask; each answer reads the display afresh.
class FrontApplication {
public:
    struct App {
        qint64 processIdentifier = 0;
        std::optional<QString> bundleIdentifier;
        // The active window itself.
        std::uint32_t window = 0;
    };

    FrontApplication(X11ClientWindows& windows, AppIdentity& identity);

    static FrontApplication& shared();

    // Nothing without a window manager that names an active window, or when that window does not
    // say which process owns it.
    std::optional<App> current();
    std::optional<qint64> processIdentifier();

private:
    X11ClientWindows& windows_;
    AppIdentity& identity_;
};
