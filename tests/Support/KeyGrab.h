#pragma once

#include <QString>
#include <cstdint>

struct xcb_connection_t;

// Another client's passive grab of one key on the test display, the way a global shortcut takes
// a key from every app: while the key is down the grab has the keyboard. Let go when this goes.
class KeyGrab {
public:
    explicit KeyGrab(std::uint8_t keycode);
    ~KeyGrab();
    KeyGrab(const KeyGrab&) = delete;
    KeyGrab& operator=(const KeyGrab&) = delete;

    // Why the grab was not made; empty when it was.
    const QString& failure() const { return failure_; }

private:
    xcb_connection_t* connection_ = nullptr;
    std::uint8_t keycode_ = 0;
    QString failure_;
};
