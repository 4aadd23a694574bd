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
        if (!pressChord({xkb_utf32_to_keysym(character)})) {
            return false;
        }
    }
    return true;
}

void FakeInput::click(std::uint8_t button)
{
    fakeInput(XCB_BUTTON_PRESS, button);
    fakeInput(XCB_BUTTON_RELEASE, button);
}
