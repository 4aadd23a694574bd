#pragma once

#include <QString>
#include <QUuid>
#include <optional>

// The one person a message is written to, whose habits style learning counts apart and under
// whose name knowledge counts where a note was seen. In memory only.
struct StylePerson {
    // The key of the person's style level and support context: the matching person note's
    // identifier in upper-case text form, or "name:" followed by `nameKey` when no note matches.
    QString key;
    // The recipient's name as written, trimmed of white space and line breaks.
    QString name;
    QString nameKey; // nameKeyOf(name)
    std::optional<QUuid> noteID; // the matching person note, when there is one

    // The first word of the name, or the whole name when it has no word; habits address the
    // person by it.
    QString firstName() const;

    // Whether a text reads as a person's name: at least 2 letters and fewer numbers than letters,
    // counting user-visible characters.
    static bool isName(const QString& text);

    // The key that makes two spellings of a name the same person, the recipients' key:
    // "O'Brien, Pat" gives "obrienpat".
    static QString nameKeyOf(const QString& name);

    bool operator==(const StylePerson&) const = default;
};
