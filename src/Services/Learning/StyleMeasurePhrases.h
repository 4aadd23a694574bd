#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// How a message opens and signs off, as short phrase templates: the person's name words become
// "{name}", the writer's "{me}", and a template keeps no other word outside the phrase
// vocabulary, so nothing else the user wrote is ever stored. The lists are built once, safely
// from any thread; every function is pure.
namespace StyleMeasure {

// The greetings and closings the phrases are recognised by, folded, in their order.
const QStringList& foldedGreetings();
const QStringList& foldedClosings();
// Words that address a group ("team", "alle"); capitalised, they still count as names.
const QSet<QString>& groupWords();
// The only words a template may keep: the group words and every word of the greetings and
// closings, folded.
const QSet<QString>& phraseVocabulary();

// The lines of the text trimmed of spaces and tabs, the empty ones left out.
QStringList nonEmptyLines(const QString& text);
// The distinct folded letter runs of at least 2 characters in the name; none without a name.
QSet<QString> nameWords(const std::optional<QString>& name);

// The line with every name word replaced by the placeholder, adjacent name words becoming one.
// A word is a name when its folded core is one of `names`, or, with `capitalizedAreNames`, when
// it begins with a capital and is no greeting or closing word (a capitalised group word is a
// name); `keepFirst` spares the first word from the capital rule.
QString phraseTemplate(const QString& line, const QSet<QString>& names, const QString& placeholder, bool keepFirst,
                       bool capitalizedAreNames);
// The template, or "other" when it holds a word outside the phrase vocabulary.
QString kept(const QString& phraseTemplate);

// The greeting template of the message's first line, or "other"; nothing when it has none.
std::optional<QString> greeting(const QString& text, const std::optional<QString>& recipient);
// The sign-off template of the message's last line above any name line, or "other"; nothing
// when it has none.
std::optional<QString> signOff(const QString& text, const std::optional<QString>& writer);
// Whether the line is a signature: one to three words that are the writer's name words or all
// capitalised names, and no closing.
bool isNameLine(const QString& line, const QSet<QString>& writerNames);

}
