#pragma once

#include <optional>

// Whether a compositing manager owns the `_NET_WM_CM_S<screen>` selection of the application's
// default screen. Without one, a window's clear pixels show black instead of what is behind it.
// None when the application does not run on X11.
std::optional<bool> x11CompositingManagerIsRunning();
