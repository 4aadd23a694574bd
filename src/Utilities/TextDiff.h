#pragma once

#include "Utilities/IndexRange.h"
#include "Utilities/TextToken.h"

#include <QString>
#include <optional>
#include <vector>

// The word comparison the whole app shares: words of a text, the fewest edits that turn one word
// list into another, the changed runs of such a script, an approximate copy of a word list inside
// a longer one, and the key under which learned phrases are stored.
//
// A character is what a user sees as one (an extended grapheme cluster); white space is every
// character with the Unicode White_Space property; two strings are the same when they are
// canonically equivalent. Pure functions, safe on any thread.
namespace TextDiff {

// The two sides of an alignment are A (first, left) and B (second, right); indexes count tokens
// from 0.
struct Operation {
    enum class Kind {
        equal, // the A token and the B token are the same under the comparison in use
        substitute, // the A token was replaced by the B token
        remove, // the A token has no counterpart in B ("delete" is taken by the language)
        insert, // the B token has no counterpart in A
    };

    Kind kind = Kind::equal;
    qsizetype first = -1; // the index in A; -1 for an insertion
    qsizetype second = -1; // the index in B; -1 for a removal

    static Operation equal(qsizetype first, qsizetype second) { return {Kind::equal, first, second}; }
    static Operation substitute(qsizetype first, qsizetype second) { return {Kind::substitute, first, second}; }
    static Operation remove(qsizetype first) { return {Kind::remove, first, -1}; }
    static Operation insert(qsizetype second) { return {Kind::insert, -1, second}; }

    bool operator==(const Operation&) const = default;
};

// One changed run of an edit script: the A tokens and the B tokens it covers. One of the two
// ranges may be empty (a pure insertion or removal), never both.
struct EditSpan {
    IndexRange a;
    IndexRange b;

    bool operator==(const EditSpan&) const = default;
};

// Where a needle best fits in a haystack: a range of haystack token indexes, and how well it
// fits, from 0 to 1.
struct Location {
    IndexRange range;
    double similarity = 0;
};

// Neither side of `align` may be longer than this; longer lists are not compared at all.
inline constexpr qsizetype alignmentLimit = 600;
// `locate` takes needles up to the alignment limit and haystacks up to this.
inline constexpr qsizetype haystackLimit = 1200;

// Canonical equivalence: equal after composing both texts.
bool same(const QString& left, const QString& right);

// Whether the character is trimmed from the ends of words: white space and the punctuation that
// wraps or ends a word (. , ; : ! ? " ' ( ) [ ] { } « » “ ” ‘ ’ „ …). Hyphens, dashes, slashes,
// @ and # stay.
bool isEdgeCharacter(char32_t codePoint);
// Edge characters removed from the start and the end, never from inside.
QString trimmedByEdgeCharacters(const QString& text);

// The words of a text in reading order; none for an empty or all-white-space text.
std::vector<TextToken> tokenize(const QString& text);
// The key of one word (see `TextToken::key`).
QString key(const QString& word);
// The keys of the text's words joined by single spaces; empty for a text without words. Learned
// phrases are stored and compared in this form.
QString phraseKey(const QString& text);

// The fewest insertions, removals and substitutions that turn A into B, from the start of both
// lists, comparing tokens by text when `exact` and by key otherwise. Among equally short scripts
// the one traced back from the ends preferring the diagonal, then a removal, then an insertion.
// Empty when either list is longer than `alignmentLimit` (never a partial script), and when both
// are empty.
std::vector<Operation> align(const std::vector<TextToken>& a, const std::vector<TextToken>& b, bool exact);
// The number of operations of `align` that are not `equal`; 0 beyond the limit, so callers that
// may pass longer lists check their sizes first.
qsizetype distance(const std::vector<TextToken>& a, const std::vector<TextToken>& b, bool exact);
// Each maximal run of operations that are not `equal` as one span, in order.
std::vector<EditSpan> editSpans(const std::vector<Operation>& operations);

// Where the needle best fits inside the haystack, by key, allowing missing, extra and changed
// words; the latest of equally good ends wins. Nothing for an empty needle or haystack, one over
// its limit, or a best fit that covers no haystack word.
std::optional<Location> locate(const std::vector<TextToken>& needle, const std::vector<TextToken>& haystack);

// Whether the phrase occurs in the tokens as a contiguous run: with `exact` by bare text (case
// counts, edge punctuation does not), otherwise by key. An empty phrase occurs nowhere.
bool contains(const std::vector<TextToken>& tokens, const std::vector<TextToken>& phrase, bool exact);

}
