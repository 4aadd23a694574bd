#pragma once

// The desktop's switch for assistive technology. Apps expose their accessible objects only while
// it is on, so Tarvik counts as trusted to read and write other apps' fields when the
// accessibility bus is up and the switch is on. Blocking session-bus calls, safe on any thread.
#include <QDBusConnection>
#include <optional>

namespace AccessibilityStatus {

// The switch itself, on the given session bus; nothing when the bus has no status to ask.
std::optional<bool> isEnabled(const QDBusConnection& bus);
// Whether the desktop says a screen reader runs.
bool isScreenReaderEnabled(const QDBusConnection& bus);

bool isTrusted();
// Turns the switch on or off for the session; apps started afterwards follow it. False when the
// session has no accessibility bus to ask.
bool setEnabled(bool enabled);
bool setEnabled(bool enabled, const QDBusConnection& bus);
}
