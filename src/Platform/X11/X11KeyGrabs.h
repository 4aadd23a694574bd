#pragma once

#include "Platform/X11/XcbHandles.h"
#include "Services/Input/SwallowedKeys.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <xcb/xcb.h>

struct xkb_keymap;

// Passive XInput 2 key grabs on the root window, shared by Tarvik's grabbing keyboard clients.
// Each grab covers its combination with and without Caps Lock and Num Lock, and is entered in
// the registry of swallowed keys while it holds.
namespace X11KeyGrabs {

// Core modifier bits.
inline constexpr std::uint16_t shiftMask = 0x1;
inline constexpr std::uint16_t lockMask = 0x2;
inline constexpr std::uint16_t controlMask = 0x4;
inline constexpr std::uint16_t altMask = 0x8;
inline constexpr std::uint16_t numLockMask = 0x10;
inline constexpr std::uint16_t superMask = 0x40;

struct Target {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    std::int32_t keyboard = -1;
};

// What a grabbing client learns of the display when it connects.
struct Display {
    int screen = 0; // the default screen's number
    std::uint8_t inputOpcode = 0;
    std::uint8_t xkbFirstEvent = 0;
    std::int32_t keyboard = -1; // the core keyboard
};

// Opens a connection of the client's own to the display and checks it has XInput 2.2 and XKB;
// the reason, for the log, when it cannot grab there.
std::optional<QString> connect(XcbConnection& connection, Display& display);

// False, with nothing grabbed, when another client holds any of the variants: the server tells
// that in the reply, never as an error. A synchronous grab freezes the keyboard at each press.
bool grab(const Target& target, const SwallowedKeys::Combination& combination, bool synchronous);
void ungrab(const Target& target, const SwallowedKeys::Combination& combination);

// The key that gives the keysym in any layout and at any level, the first layout's keys without
// modifiers first; 0 for none.
std::uint32_t keycode(xkb_keymap* keymap, std::uint32_t keysym);

}
