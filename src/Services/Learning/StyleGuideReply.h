#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The model's reply turned into a vetted list of guide bullets: bullets too short or too long,
// ones that carry addresses or markup, ones that talk about instructions, and ones that quote
// six words of an example are refused. Pure functions, any thread.
namespace StyleGuideLearning {

// The kept bullets in reply order, at most 8; empty for "NONE" or when every bullet was refused
// or repeated; nothing when the reply holds no bullet line at all. `evidence` are the texts the
// model was shown.
std::optional<QStringList> parse(const QString& reply, const QStringList& evidence);

// The text of a "- ", "• ", "* ", "– " or "1. " / "12) " line, trimmed; nothing for another line.
std::optional<QString> bulletBody(const QString& line);

// Every run of six consecutive words of the texts, as written, joined by single spaces.
QSet<QString> wordRuns(const QStringList& texts);

// Whether a normalised bullet may go into a guide, given the word runs of the examples.
bool isUsable(const QString& bullet, const QSet<QString>& copied);

// The same bullets in the same order, ignoring letter case.
bool sameNotes(const QStringList& left, const QStringList& right);

}
