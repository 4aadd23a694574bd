#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>
#include <xkbcommon/xkbcommon.h>

// Synthetic keys through XTest on the session's display: they reach the focused client as a real
// keyboard's do. Keys are found in the display's keymap when this is made, by keysym (the key
// that types "v" wherever the layout puts it) or by layout key name ("RALT"). Unavailable without
// a display or the XTest extension.
class XTestKeyboard {
public:
    XTestKeyboard();
    virtual ~XTestKeyboard();

    bool isAvailable() const;
    // 0 when the keymap has no such key.
    std::uint8_t keycode(const QString& keyName) const;
    std::uint8_t keycode(xkb_keysym_t keysym) const;
    // Presses the keys in order and releases them in reverse, as one chord; false, with nothing
    // sent, when the display or one of the keys is missing. Modifier keys the user still holds
    // are released first: the server merges synthetic keys with physical ones, so a held Alt
    // would turn Ctrl+V into Ctrl+Alt+V. The keys are noted in PostedKeyLedger first, so a key
    // grab passes them on.
    bool pressChord(const std::vector<xkb_keysym_t>& keysyms);

protected:
    // One raw XTest event (a key or button press or release) at the root window, sent at once.
    void fakeInput(std::uint8_t type, std::uint8_t detail);

private:
    void releaseHeldModifiers();

    struct Handles;
    std::unique_ptr<Handles> handles_;
};
