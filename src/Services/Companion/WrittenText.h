#pragma once

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

// Measures and comparisons of text the user wrote. Positions are UTF-16 units; the length limit
// of a result counts characters as the user sees them.
class WrittenText {
public:
    // Where a comparison looks for old text again after a difference, from the difference on.
    static constexpr std::array<qsizetype, 7> resyncOffsets {0, 24, 80, 200, 500, 1200, 3000};
    static constexpr qsizetype resyncPieceLength = 40;
    static constexpr qsizetype shortestResyncPiece = 8;
    static constexpr int mostAddedPassages = 6;
    static constexpr qsizetype longestResult = 4000;

    // The runs of characters that are not white space; line breaks count as white space.
    static qsizetype wordCount(const QString& text);

    // The passages the new text adds to the old one, widened to whole words, trimmed, each once,
    // joined by an empty line. A bounded forward scan, not an alignment: after a difference it
    // looks for a piece of the old text again in the new one, and it stops after a few passages,
    // so long texts cost little.
    static QString added(const QString& old, const QString& current);

    // Letters and numbers among the code points of a text.
    static qsizetype letterOrNumberCount(const QString& text);

private:
    // A stretch of the old text at or after oldStart found again in the new text at or after
    // newStart: (position in old, position in new).
    static std::optional<std::pair<qsizetype, qsizetype>> resynchronize(const QString& old, qsizetype oldStart,
                                                                        const QString& current, qsizetype newStart);
    // The range [start, end) grown to whole words and to the character ends given (the text's).
    static std::pair<qsizetype, qsizetype> expandToWords(std::pair<qsizetype, qsizetype> range, const QString& text,
                                                         const std::vector<qsizetype>& characterEnds);
};
