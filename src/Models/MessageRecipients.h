#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The recipients of the message being written, as read from a mail or chat composer. Names are
// kept as found; only comparisons use their key. In memory only.
struct MessageRecipients {
    static constexpr qsizetype maximumNames = 12; // in both lists together

    QStringList to; // in the order found
    QStringList copied; // carbon and blind copies together

    bool isEmpty() const;
    // `to` followed by `copied`.
    QStringList all() const;
    // "To: Ann Lee, Bo Ek; Cc: Cy Dahl", each part only for a non-empty list; nothing when both are.
    std::optional<QString> line() const;

    // A copy without every name, in either list, whose key is the key of `name`; unchanged for
    // no name or an empty one.
    MessageRecipients excluding(const std::optional<QString>& name) const;
    // Appends the name to `copied` (as a copy) or `to`, unless its key is empty, the lists are
    // full, or a name with the same key is already in either list.
    void add(const QString& name, bool asCopy);

    // The name lower-cased and composed, keeping only letters, marks and digits of every script
    // and "@": "Ann-Marie Lee" and "annmarie lee" give the same key.
    static QString key(const QString& name);

    bool operator==(const MessageRecipients&) const = default;
};
