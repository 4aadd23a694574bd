#pragma once

#include <QString>
#include <QStringList>

// How much two words look or sound alike, from 0 (nothing in common) to 1 (the same word once
// folded): the larger of a spelling similarity and a discounted similarity of consonant
// skeletons, so that "Smith" and "Smyth" or "there" and "their" score high although spelt apart.
// Lengths and distances count user-perceived characters. Pure functions, safe on any thread.
namespace PhoneticSimilarity {

// The word without case, accents, width or anything but letters and numbers: "Straße" → "strasse",
// "Ærø" → "aero", "Oslo." → "oslo". Compatibility forms other than width stay ("x²" keeps its ²).
// May be empty.
QString fold(const QString& word);

// The fewest insertions, removals and substitutions of characters that turn one list into the
// other.
qsizetype levenshtein(const QStringList& first, const QStringList& second);
// 1 − levenshtein / the longer length; 1 for two empty lists.
double normalizedSimilarity(const QStringList& first, const QStringList& second);

// The consonant classes of a folded word, runs collapsed: a leading vowel counts as "A", later
// vowels and every "h" are dropped and break a run ("tat" → "TT", "tt" → "T").
QString skeleton(const QString& foldedWord);

// 0 when either word folds to nothing; 1 only when both fold to the same word.
double similarity(const QString& first, const QString& second);

}
