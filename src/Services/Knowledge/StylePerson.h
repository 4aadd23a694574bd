#pragma once

#include <QString>
#include <QUuid>
#include <optional>

class KnowledgeIndex;
struct KnowledgeEntry;
struct MessageRecipients;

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

    // The one person a message goes to: the single "to" recipient left once the writer is taken
    // out (copies never decide), when it reads as a name and not an address. Keyed by the person
    // note it matches among `people`, else by its name key.
    static std::optional<StylePerson> main(const MessageRecipients& recipients, const std::optional<QString>& writer,
                                           const KnowledgeIndex& people);
    // The person note a recipient name stands for: a subject or alias equal to it apart from case,
    // accents and width, else the most shared index words where all the name's words are the
    // note's, or all of a phrase's words of at least two are the name's; ties go to the later
    // confirmation. Doubtful and split person notes never match.
    static std::optional<KnowledgeEntry> note(const QString& name, const KnowledgeIndex& people);

    bool operator==(const StylePerson&) const = default;
};
