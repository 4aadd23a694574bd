#pragma once

#include "Services/RawInputEvent.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The system-wide stream of raw key and button events, shared by everyone who watches keys:
// the dictation key, Escape during a dictation, the field observers. Events reach subscribers on
// the main thread, in order. Implemented per display server (Platform/X11).
class RawInputSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The keycode of a key by its keyboard-layout name ("RALT", "LCTL", "ESC") in the current
    // keymap; none when the keymap has no such key or no keymap is known.
    virtual std::optional<std::uint32_t> keycodeForKeyName(const QString& keyName) const = 0;

    // Called with each key press on the thread that reads the events, before the press is handed
    // to the main thread: for what must not wait behind the main thread's work. It runs on that
    // thread, so it must be quick and safe there. Replaces the one set before; empty for none.
    using KeyPressWatch = std::function<void(const RawInputEvent&)>;
    virtual void setKeyPressWatch(KeyPressWatch watch) = 0;

signals:
    void rawInput(const RawInputEvent& event);
};
