#pragma once

#include "Models/TextRange.h"
#include "Services/Fields/TextGridScreen.h"
#include "Utilities/TextToken.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Where one pasted dictation stands in the field it was pasted into, and what the user has made
// of it so far. The field is read by its owner, which hands over the text of a window (a range
// read in one go) with the window's start and the field's character count, or a terminal's
// screen as a text grid. Offsets and lengths are UTF-16 units, as fields report them.
struct CorrectionTracker {
    // The outcome of one reading of the span.
    struct Step {
        enum class Kind {
            // The reading held the span; following goes on.
            found,
            // The span is gone; `finalText`, when present, is what the user kept.
            ended,
        };

        Kind kind = Kind::found;
        std::optional<QString> finalText;

        static Step found() { return {}; }
        static Step ended(std::optional<QString> finalText) { return {Kind::ended, std::move(finalText)}; }
        bool operator==(const Step&) const = default;
    };

    std::vector<TextToken> pastedTokens;
    qsizetype pastedLength = 0;
    // Emptying the field means the message was sent.
    bool clearingSends = false;
    std::optional<qsizetype> anchor;
    qsizetype length = 0;
    // The field's count when anchored in a window, grown by later pastes into the same field.
    std::optional<qsizetype> baselineCount;
    // The span's text in the last reading that found it.
    std::optional<QString> latest;
    // The reading taken as the user's current version of the span.
    std::optional<QString> settled;
    // The span's text as it landed.
    std::optional<QString> anchored;
    std::optional<qsizetype> screenLine;
    // Where `screenLine` begins on the grid; later screen readings choose their pane around it.
    std::optional<TextGrid::Point> screenPoint;
    // Up to three screen lines that stood directly above `screenLine`.
    QStringList linesAbove;
    bool pastedHasLineBreaks = false;

    static CorrectionTracker pasted(const QString& text, bool clearingSends);

    bool hasSettledEdit() const { return settled && (!anchored || *settled != *anchored); }
    std::optional<QString> keptWhenCleared() const;

    // The range to read when looking for the paste; `widened` from the third look on.
    std::optional<TextRange> pasteWindow(std::optional<TextRange> selection, std::optional<qsizetype> count,
                                         bool widened) const;
    bool anchorPaste(const QString& window, qsizetype start, std::optional<qsizetype> count);
    bool anchorPaste(const TextGrid::Screen& screen, std::optional<qsizetype> cursorLine);
    // A new paste at `offset` falls strictly inside this span.
    bool contains(qsizetype insertionAt) const;
    // A new paste elsewhere in the same field.
    void accountForInsertion(qsizetype at, qsizetype length);

    // The range to read on the next look.
    std::optional<TextRange> followWindow(std::optional<qsizetype> count) const;
    // `window` is absent when the read failed. `quiet`: the user has paused, so the latest reading
    // counts as kept when the span is lost; `latestIsCurrent`: the observer vouches for the reading.
    Step observe(const std::optional<QString>& window, qsizetype start, std::optional<qsizetype> count, bool quiet,
                 bool latestIsCurrent);
    Step observe(const TextGrid::Screen& screen, bool quiet, bool latestIsCurrent);
    // One last reading when a new dictation begins.
    Step checkpoint(const std::optional<QString>& window, qsizetype start, std::optional<qsizetype> count);
    Step checkpoint(const TextGrid::Screen& screen);
    void adoptLatest();

    std::optional<QString> final(const std::optional<QString>& window, qsizetype start) const;
    std::optional<QString> final(const TextGrid::Screen& screen) const;
    // Whether a reading of another field holds this span.
    bool recognizes(const std::optional<QString>& window, qsizetype start) const;
    bool recognizes(const TextGrid::Screen& screen) const;

private:
    struct Match {
        QString text;
        qsizetype location = 0;
        qsizetype length = 0;
        double similarity = 0;
        // The screen line holding the match's start; screen matches only.
        qsizetype line = 0;
    };

    std::optional<Match> match(const QString& window, qsizetype start) const;
    std::optional<Match> match(const std::optional<QString>& window, qsizetype start, double minimum) const;
    std::optional<Match> screenMatch(const TextGrid::Screen& screen, std::optional<qsizetype> near) const;
    std::optional<Match> screenMatch(const TextGrid::Screen& screen, double minimum) const;
    QString screenText(const QString& text) const;
    void remember(const Match& match, const TextGrid::Screen& screen);
    bool wasRemovedInPlace(const TextGrid::Screen& screen) const;
    void follow(const Match& match, bool latestIsCurrent);
};
