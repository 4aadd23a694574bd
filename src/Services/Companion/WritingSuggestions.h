#pragma once

#include <QString>
#include <optional>

// What the writing companion knows of the writer and of suggestion text.
namespace WritingSuggestions {

// The user's full name from the account (the part of the passwd comment before its first ","),
// trimmed; nothing when the account gives none. For prompts, and to drop the writer from
// recipient lists.
std::optional<QString> writerName();

// Characters that show nothing but may sit in a field's text: the zero-width space, non-joiner
// and joiner, the word joiner and the byte-order mark.
const QString& invisibles();
// The text without white space, line breaks and invisibles at either end.
QString trimmingInvisibles(const QString& text);

}
