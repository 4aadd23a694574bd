#pragma once

#include "Services/Companion/WritingSuggestionPanelKey.h"

#include <QString>
#include <cstdint>

// Which panel key a key press is. The keys follow the desktop's layout: a key is named by the
// keysym it gives without modifiers, so Shift+Tab is Tab with Shift whatever the layout shifts it
// to. Control plays the part of the platform's command key; there is no Fn.
namespace WritingSuggestionKeyMap {

enum Modifier : std::uint8_t {
    shift = 1 << 0,
    control = 1 << 1,
    alt = 1 << 2,
    super = 1 << 3,
};

struct KeyPress {
    // The key's keysym at the base level of the current layout.
    std::uint32_t keysym = 0;
    // Of `Modifier`; Caps Lock and Num Lock play no part.
    std::uint8_t modifiers = 0;
    // What the key types with the modifiers held; empty when it types nothing.
    QString text;
};

WritingSuggestionPanelKey key(const KeyPress& press, bool screenChoice);

// Printable text: not empty and without control characters, so Delete or Shift+Return types
// nothing.
bool isTyping(const QString& text);

}
