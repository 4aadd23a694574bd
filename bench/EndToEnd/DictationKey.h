#pragma once

#include "Platform/X11/XTestKeyboard.h"

#include <xcb/xproto.h>

// The dictation key (right Alt), held and let go through XTest as a finger does.
class DictationKey : public XTestKeyboard {
public:
    void set(bool isDown) { fakeInput(isDown ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(QStringLiteral("RALT"))); }
};
