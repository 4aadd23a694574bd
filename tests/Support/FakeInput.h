#pragma once

#include <QString>
#include <cstdint>
#include <memory>

struct xcb_connection_t;

// Synthetic keys and clicks through XTest on the test display, the way a real keyboard and mouse
// reach every client; keys are named by their layout name ("RALT") so the test does not depend
// on keycodes. Unavailable without a display or XTest.
class FakeInput {
public:
    FakeInput();
    ~FakeInput();

    bool isAvailable() const;
    // The keycode of a layout key name in the display's current keymap, 0 when unknown.
    std::uint8_t keycode(const QString& keyName) const;
    void key(const QString& keyName, bool press);
    void tap(const QString& keyName);
    void click(std::uint8_t button);

private:
    void send(std::uint8_t type, std::uint8_t detail);

    struct Handles;
    std::unique_ptr<Handles> handles_;
};
