#pragma once

#include <QString>
#include <QStringList>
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

// The ending of a long text that fits `limit` user-visible characters, started after a line
// break near its beginning or else after a white space, so it never opens mid-line or mid-word
// when it can help it; empty when the tail holds no white space at all.
QString ending(const QString& text, qsizetype limit);

// Text read from other apps leaves the machine (for a language model) or is handed on for
// learning only after every span that looks like a password, key or token is replaced by
// "[hidden]".
QString redactingSecrets(const QString& text);
// Texts read side by side (before and after the caret, the lines of a conversation): a secret cut
// in two by the seam between neighbours is hidden in both, each part by its own marker.
QStringList redactingSecrets(const QStringList& texts);

}
