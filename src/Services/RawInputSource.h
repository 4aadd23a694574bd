#pragma once

#include "Services/RawInputEvent.h"

#include <QObject>
#include <QString>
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

signals:
    void rawInput(const RawInputEvent& event);
};
