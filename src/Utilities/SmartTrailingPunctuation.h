#pragma once

#include "Utilities/AppEnvironment.h"

#include <QString>

class DefaultsStore;

// Speech engines end almost every transcript with a full stop, which is wrong when the whole
// dictation is one item: a telephone number, an e-mail address, a link or a single word.
namespace SmartTrailingPunctuation {

inline constexpr const char* settingKey = "smartTrailingPunctuation";

// On unless the store holds the Boolean false; a value of any other type counts as on.
bool isEnabled(const DefaultsStore& defaults = AppEnvironment::defaults());

// The text without its final full stop when what stands before it is one such item; otherwise
// the text unchanged, surrounding white space included. Does not look at the setting.
QString strip(const QString& text);

}
