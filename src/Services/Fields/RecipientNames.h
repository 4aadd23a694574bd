#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// Reading the header text of a mail or chat composer: its "To" and "Cc" labels, in English and in
// a number of other European languages, and the names and addresses after them.
namespace RecipientReader {

// The header line a field belongs to: "To", or a carbon or blind copy.
enum class Line {
    to,
    copied,
};

// The names, and bare addresses where no name is given, in a header text: "Ann Lee
// <ann@example.com>", "Lee, Ann, ann@example.com", "Ann Lee (Sales); Bo Ek", or the tokens of a
// token field (shown as U+FFFC). Empty for a text over 2000 characters.
QStringList names(const QString& text);

// Whether a header text reads as a person's name: 2 to 80 characters and at most 6 words, no
// digits, address or markup characters, not a control of the recipient field ("Show more",
// "add people"), and at least one word with a capital initial.
bool isName(const QString& text);

// The line a label names ("Bcc:", "Empfänger:", "Recipients field"); nothing for any other label,
// or without a final colon when one is needed.
std::optional<Line> line(const QString& label, bool needsColon);

// A label, a colon and names in one text ("Cc: Ann Lee; Bo Ek"); nothing unless the label is known,
// comes within the first 25 characters and names follow it.
std::optional<std::pair<Line, QStringList>> labelledText(const QString& text);

}
