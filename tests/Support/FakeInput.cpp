#include "Support/FakeInput.h"

#include <QList>
#include <xcb/xcb.h>

void FakeInput::key(const QString& keyName, bool press)
{
    fakeInput(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(keyName));
}

void FakeInput::tap(const QString& keyName)
{
    key(keyName, true);
    key(keyName, false);
}

bool FakeInput::type(const QString& text)
{
    for (const char32_t character : text.toUcs4()) {
        const std::uint8_t code = keycode(xkb_utf32_to_keysym(character));
        if (code == 0) {
            return false;
        }
        // Pressed as the user presses keys: not through the chord that Tarvik posts its own with.
        fakeInput(XCB_KEY_PRESS, code);
        fakeInput(XCB_KEY_RELEASE, code);
    }
    return true;
}

void FakeInput::click(std::uint8_t button)
{
    fakeInput(XCB_BUTTON_PRESS, button);
    fakeInput(XCB_BUTTON_RELEASE, button);
}
