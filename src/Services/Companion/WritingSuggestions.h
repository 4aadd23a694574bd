#pragma once

#include <QString>
#include <optional>

// What the writing companion knows of the writer and of suggestion text.
namespace WritingSuggestions {

// The user's full name from the account (the part of the passwd comment before its first ","),
// trimmed; nothing when the account gives none. For prompts, and to drop the writer from
// recipient lists.
std::optional<QString> writerName();

}
