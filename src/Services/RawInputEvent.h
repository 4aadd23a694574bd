#pragma once

#include <QMetaType>
#include <chrono>
#include <cstdint>

// One raw key, button or pointer-motion event as the input server reported it, before any
// window or grab saw it.
struct RawInputEvent {
    enum class Kind { keyPress, keyRelease, buttonPress, buttonRelease, motion };

    Kind kind = Kind::motion;
    // The keycode of a key event, the button number of a button event, 0 for motion.
    std::uint32_t detail = 0;
    // The key is in the keyboard's modifier map (Shift, Control, Alt, Super, AltGr, Caps Lock,
    // Num Lock); false for buttons and motion.
    bool isModifier = false;
    // The keymap gives the key no symbol in any layout, so it types nothing: the key Tarvik taps
    // while a modifier dictation key is down is such a key. False for buttons and motion.
    bool hasNoSymbol = false;
    // The core modifier state (Shift 0x1, Lock 0x2, Control 0x4, Mod1 0x8 … Mod5 0x80) of the
    // modifier keys held when a key was pressed or released, the key itself not counted; 0 for
    // buttons and motion.
    std::uint16_t modifiers = 0;
    // The server's time of the event, in milliseconds.
    std::uint32_t serverTime = 0;
    // When the event was read, on the monotonic clock; windows and double taps are measured on this.
    std::chrono::nanoseconds stamp {};

    bool isKey() const { return kind == Kind::keyPress || kind == Kind::keyRelease; }
};

Q_DECLARE_METATYPE(RawInputEvent)
