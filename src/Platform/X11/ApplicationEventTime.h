#pragma once

#include <cstdint>
#include <optional>

// Brings the X server time that Qt stamps this app's requests with up to date. Qt takes it from
// the last event the app received, and an app that only floats a panel may not have received
// one for a long time; the server then ignores its claim of the clipboard as older than the last
// owner's, and a paste would give the other app's text. Main thread only; waits at most a short
// moment for the server's answer, handling events meanwhile.
namespace ApplicationEventTime {

// The server's time now, which Qt stamps the app's next requests with; nothing when the app is
// not on X11 or the server did not answer in time.
std::optional<std::uint32_t> refresh();
}
