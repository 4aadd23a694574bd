#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>
#include <xkbcommon/xkbcommon.h>

// Synthetic keys through XTest on the session's display: they reach the focused client as a real
// keyboard's do. Keys are found in the display's keymap, read again whenever the layout changes,
// by keysym (the key that types "v" wherever the layout puts it) or by layout key name ("RALT").
// Unavailable without a display or the XTest extension.
class XTestKeyboard {
public:
    XTestKeyboard();
    virtual ~XTestKeyboard();

    bool isAvailable() const;
    // 0 when the keymap has no such key; a keysym is looked for in the layout in effect.
    std::uint8_t keycode(const QString& keyName);
    std::uint8_t keycode(xkb_keysym_t keysym);
    // Presses the keys in order and releases them in reverse, as one chord; false, with nothing
    // sent, when the display or one of the keys is missing. The keys are looked for in the layout
    // in effect, then in the others: with a Cyrillic first layout "v" lives in the second one, and
    // the keyboard is switched to that layout for the chord and back after it. Modifier keys the
    // user still holds are released first: the server merges synthetic keys with physical ones,
    // so a held Alt would turn Ctrl+V into Ctrl+Alt+V. The keys are noted in PostedKeyLedger
    // first, so a key grab passes them on.
    bool pressChord(const std::vector<xkb_keysym_t>& keysyms);
    // Presses and releases a key the keymap gives no symbol, which types nothing and is bound to
    // nothing: the app in front then sees a modifier held meanwhile as part of a combination,
    // not as a lone tap (a lone Alt opens a menu bar, a lone Super an overview). Answers the
    // key's code; 0, with nothing sent, when every key has a symbol or there is no display.
    std::uint8_t tapInertKey();

protected:
    // One raw XTest event (a key or button press or release) at the root window, sent at once.
    void fakeInput(std::uint8_t type, std::uint8_t detail);

private:
    // Reads the keymap again when the server said it changed since it was last read.
    void followKeymapChanges();
    void readKeymap();
    struct LayoutState {
        std::uint32_t inEffect = 0;
        std::uint32_t locked = 0;
    };
    // Layout 0 when the server does not say.
    LayoutState layoutState();
    std::uint8_t keycodeInLayout(xkb_keysym_t keysym, std::uint32_t layout) const;
    void lockLayout(std::uint32_t layout);
    void releaseHeldModifiers();
    std::uint8_t inertKeycode() const;

    struct Handles;
    std::unique_ptr<Handles> handles_;
};
