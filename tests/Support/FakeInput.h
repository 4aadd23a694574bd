#pragma once

#include "Platform/X11/XTestKeyboard.h"

// Synthetic keys and clicks through XTest on the test display, the way a real keyboard and mouse
// reach every client; keys are named by their layout name ("RALT") so the test does not depend
// on keycodes. Unavailable without a display or XTest.
class FakeInput : public XTestKeyboard {
public:
    void key(const QString& keyName, bool press);
    void tap(const QString& keyName);
    // Types each character with the key that gives it without modifiers (lower-case letters,
    // digits, space and the like); false, stopping there, at the first character no key gives.
    bool type(const QString& text);
    void click(std::uint8_t button);
};
