#pragma once

#include <QString>
#include <functional>

class DefaultsStore;

// Applies the user's one switch for reading text off the screen. Switching it off forgets at
// once everything read from the screen: the screen-text cache, the canvas observation, and the
// screen-draft readings through the hook their reader registers. Main thread.
namespace ScreenTextSwitch {

inline const QString settingKey = QStringLiteral("readsScreenText");

// The X server needs no grant to be captured, so switching on asks nothing.
void changed(bool isOn);
// Stores the value and applies it when it differs from what was stored.
void set(bool isOn, DefaultsStore& defaults);

// Called last when screen reading is switched off; replaces any earlier hook.
void registerDraftForgetting(std::function<void()> forget);

}
