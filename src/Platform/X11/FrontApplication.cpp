#include "Platform/X11/FrontApplication.h"

#include "Platform/X11/AppIdentity.h"
#include "Platform/X11/X11ClientWindows.h"

FrontApplication::FrontApplication(X11ClientWindows& windows, AppIdentity& identity)
    : windows_(windows)
    , identity_(identity)
{
}

FrontApplication& FrontApplication::shared()
{
    static FrontApplication front(X11ClientWindows::shared(), AppIdentity::shared());
    return front;
}

std::optional<qint64> FrontApplication::processIdentifier()
{
    const std::optional<std::uint32_t> window = windows_.activeWindow();
    return window ? windows_.processId(*window) : std::nullopt;
}

std::optional<FrontApplication::App> FrontApplication::current()
{
    const std::optional<std::uint32_t> window = windows_.activeWindow();
    const std::optional<qint64> process = window ? windows_.processId(*window) : std::nullopt;
    if (!process) {
        return std::nullopt;
    }
    return App {*process, identity_.identifier(*process), *window};
}
