#pragma once

#include <functional>

// The desktop's system-wide watch on key presses, clicks and app activations, behind which the
// input activity counts. Implemented per display server (Platform/X11). Main thread only.
class InputMonitors {
public:
    struct Handlers {
        std::function<void()> key;
        std::function<void()> click;
    };

    virtual ~InputMonitors() = default;

    // Whether the desktop lets Tarvik watch other apps at all; asked without prompting.
    virtual bool isTrusted() = 0;
    // Starts watching keys and clicks; false when the desktop would not give both.
    virtual bool install(Handlers handlers) = 0;
    virtual void remove() = 0;
    // Starts telling of app activations; called at most once.
    virtual void observeActivations(std::function<void()> handler) = 0;
};
