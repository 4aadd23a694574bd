#pragma once

#include <QString>
#include <optional>
#include <vector>

// Word-by-word comparison of two versions of a dictation, for the history page.
namespace HistoryDiff {

struct Segment {
    enum class Kind {
        same,
        added,
        removed,
    };

    QString text;
    Kind kind = Kind::same;

    bool operator==(const Segment&) const = default;
};

struct Comparison {
    // In reading order. The `same` and `added` texts joined give the later text without white
    // space at its ends; the `removed` ones hold the dropped words, separated by single spaces.
    std::vector<Segment> segments;
    int addedCount = 0; // words
    int removedCount = 0; // words

    bool operator==(const Comparison&) const = default;
};

// Whether both texts have the same words in the same order. Case and punctuation count, the
// amount of white space does not, and a line break counts as a word of its own.
bool sameWords(const QString& first, const QString& second);

// What changed from the earlier text to the later one, comparing words exactly. None when either
// text has too many words to compare (more than the word alignment takes), rather than a wrong
// comparison.
std::optional<Comparison> compare(const QString& earlier, const QString& later);

}
