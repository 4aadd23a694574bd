#include "Services/Learning/CorrectionTracker.h"

#include "Utilities/CharacterProperties.h"
#include "Utilities/TextDiff.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The whole field is read while it is no longer than this.
constexpr qsizetype wholeFieldLimit = 4000;
// How far past the caret the first looks read, and how far before it beyond the pasted length.
constexpr qsizetype caretReach = 120;
constexpr qsizetype widenedBase = 1000;
constexpr qsizetype followMargin = 240;
constexpr qsizetype followMarginLimit = 4000;
constexpr qsizetype followWindowLimit = 8000;
constexpr double anchoringSimilarity = 0.9;
constexpr double followingSimilarity = 0.5;
// At least this share of the pasted length left the field: the span was deleted.
constexpr double removedShare = 0.8;
constexpr qsizetype linesAboveKept = 3;

// The text of the located tokens with what lies between them, and where that begins.
std::pair<qsizetype, qsizetype> spanOf(const std::vector<TextToken>& tokens, const IndexRange& located)
{
    const qsizetype from = tokens.at(std::size_t(located.start)).range.start;
    return {from, tokens.at(std::size_t(located.end - 1)).range.end - from};
}

}

CorrectionTracker CorrectionTracker::pasted(const QString& text, bool clearingSends)
{
    CorrectionTracker tracker;
    tracker.pastedTokens = TextDiff::tokenize(text);
    tracker.pastedLength = text.size();
    tracker.length = text.size();
    tracker.clearingSends = clearingSends;
    tracker.pastedHasLineBreaks = std::any_of(text.begin(), text.end(), CharacterProperties::isLineBreak);
    return tracker;
}

std::optional<QString> CorrectionTracker::keptWhenCleared() const
{
    return clearingSends || hasSettledEdit() ? settled : std::nullopt;
}

std::optional<TextRange> CorrectionTracker::pasteWindow(std::optional<TextRange> selection,
                                                        std::optional<qsizetype> count, bool widened) const
{
    const auto range = [](qsizetype from, qsizetype to) {
        return to > from ? std::optional<TextRange>(TextRange {from, to - from}) : std::nullopt;
    };
    if (widened && count && *count > 0) {
        if (*count <= wholeFieldLimit) {
            return TextRange {0, *count};
        }
        if (!selection) {
            return std::nullopt;
        }
        const qsizetype reach = std::min(2 * pastedLength + widenedBase, wholeFieldLimit);
        return range(std::max(selection->location - reach, qsizetype(0)), std::min(selection->end() + reach, *count));
    }
    if (!selection) {
        return count && *count > 0 && *count <= wholeFieldLimit ? std::optional<TextRange>(TextRange {0, *count})
                                                                : std::nullopt;
    }
    const qsizetype end = selection->end() + caretReach;
    return range(std::max(selection->end() - pastedLength - caretReach, qsizetype(0)),
                 count ? std::min(end, *count) : end);
}

bool CorrectionTracker::anchorPaste(const QString& window, qsizetype start, std::optional<qsizetype> count)
{
    const std::optional<Match> found = match(window, start, anchoringSimilarity);
    if (!found) {
        return false;
    }
    anchor = found->location;
    length = found->length;
    baselineCount = count;
    latest = found->text;
    anchored = found->text;
    return true;
}

bool CorrectionTracker::anchorPaste(const TextGrid::Screen& screen, std::optional<qsizetype> cursorLine)
{
    const std::optional<Match> found = screenMatch(screen, cursorLine);
    if (!found || found->similarity < anchoringSimilarity) {
        return false;
    }
    anchor = found->location;
    length = found->length;
    baselineCount.reset();
    latest = found->text;
    anchored = found->text;
    remember(*found, screen);
    return true;
}

bool CorrectionTracker::contains(qsizetype insertionAt) const
{
    return anchor && *anchor < insertionAt && insertionAt < *anchor + length;
}

void CorrectionTracker::accountForInsertion(qsizetype at, qsizetype insertedLength)
{
    if (!anchor) {
        return;
    }
    if (at <= *anchor) {
        *anchor += insertedLength;
    }
    if (baselineCount) {
        *baselineCount += insertedLength;
    }
}

std::optional<TextRange> CorrectionTracker::followWindow(std::optional<qsizetype> count) const
{
    if (!anchor) {
        return std::nullopt;
    }
    // The more the field's length has changed since anchoring, the wider the margin.
    const qsizetype drift = count ? std::abs(*count - baselineCount.value_or(0)) : 0;
    const qsizetype margin = std::min(drift + followMargin, followMarginLimit);
    const qsizetype from = std::max(*anchor - margin, qsizetype(0));
    qsizetype to = *anchor + length + margin;
    if (count) {
        to = std::min(to, *count);
    }
    if (to <= from) {
        return std::nullopt;
    }
    return TextRange {from, std::min(to - from, followWindowLimit)};
}

void CorrectionTracker::follow(const Match& found, bool latestIsCurrent)
{
    // A reading is taken as kept when vouched for, or when the same text is read twice in a row.
    if (latestIsCurrent || latest == found.text) {
        settled = found.text;
    }
    latest = found.text;
    anchor = found.location;
    length = found.length;
}

CorrectionTracker::Step CorrectionTracker::observe(const std::optional<QString>& window, qsizetype start,
                                                   std::optional<qsizetype> count, bool quiet, bool latestIsCurrent)
{
    if (const std::optional<Match> found = match(window, start, followingSimilarity)) {
        follow(*found, latestIsCurrent);
        return Step::found();
    }
    if (quiet) {
        adoptLatest();
    }
    if (count && *count == 0) {
        return Step::ended(keptWhenCleared());
    }
    if (count && baselineCount && double(*baselineCount - *count) >= removedShare * double(pastedLength)) {
        return Step::ended(std::nullopt);
    }
    return Step::ended(settled);
}

CorrectionTracker::Step CorrectionTracker::observe(const TextGrid::Screen& screen, bool quiet, bool latestIsCurrent)
{
    if (const std::optional<Match> found = screenMatch(screen, followingSimilarity)) {
        follow(*found, latestIsCurrent);
        remember(*found, screen);
        return Step::found();
    }
    if (quiet) {
        adoptLatest();
    }
    return Step::ended(wasRemovedInPlace(screen) ? std::nullopt : settled);
}

CorrectionTracker::Step CorrectionTracker::checkpoint(const std::optional<QString>& window, qsizetype start,
                                                      std::optional<qsizetype> count)
{
    return observe(window, start, count, false, true);
}

CorrectionTracker::Step CorrectionTracker::checkpoint(const TextGrid::Screen& screen)
{
    return observe(screen, false, true);
}

void CorrectionTracker::adoptLatest()
{
    if (latest) {
        settled = latest;
    }
}

std::optional<QString> CorrectionTracker::final(const std::optional<QString>& window, qsizetype start) const
{
    const std::optional<Match> found = match(window, start, followingSimilarity);
    return found ? std::optional<QString>(found->text) : settled;
}

std::optional<QString> CorrectionTracker::final(const TextGrid::Screen& screen) const
{
    const std::optional<Match> found = screenMatch(screen, followingSimilarity);
    return found ? std::optional<QString>(found->text) : settled;
}

bool CorrectionTracker::recognizes(const std::optional<QString>& window, qsizetype start) const
{
    return match(window, start, followingSimilarity).has_value();
}

bool CorrectionTracker::recognizes(const TextGrid::Screen& screen) const
{
    return screenMatch(screen, followingSimilarity).has_value();
}

std::optional<CorrectionTracker::Match> CorrectionTracker::match(const QString& window, qsizetype start) const
{
    const std::vector<TextToken> tokens = TextDiff::tokenize(window);
    const std::optional<TextDiff::Location> located = TextDiff::locate(pastedTokens, tokens);
    if (!located) {
        return std::nullopt;
    }
    const auto [from, matchedLength] = spanOf(tokens, located->range);
    return Match {window.mid(from, matchedLength), start + from, matchedLength, located->similarity};
}

std::optional<CorrectionTracker::Match> CorrectionTracker::match(const std::optional<QString>& window, qsizetype start,
                                                                 double minimum) const
{
    std::optional<Match> found = window ? match(*window, start) : std::nullopt;
    return found && found->similarity >= minimum ? found : std::nullopt;
}

std::optional<CorrectionTracker::Match> CorrectionTracker::screenMatch(const TextGrid::Screen& screen,
                                                                       std::optional<qsizetype> near) const
{
    const qsizetype lineCount = screen.lines.size();
    if (lineCount == 0) {
        return std::nullopt;
    }
    std::vector<qsizetype> words;
    words.reserve(std::size_t(lineCount));
    for (const TextGrid::Screen::Line& line : screen.lines) {
        words.push_back(qsizetype(TextDiff::tokenize(line.text).size()));
    }
    qsizetype first = 0;
    qsizetype last = lineCount - 1;
    qsizetype searchedWords = 0;
    for (const qsizetype count : words) {
        searchedWords += count;
    }
    if (searchedWords > TextDiff::haystackLimit) {
        // A block of whole lines around the given line, within the search's word cap.
        first = last = std::clamp(near.value_or(lineCount - 1), qsizetype(0), lineCount - 1);
        searchedWords = words.at(std::size_t(first));
        for (bool hasGrown = true; hasGrown;) {
            hasGrown = false;
            if (first > 0 && searchedWords + words.at(std::size_t(first - 1)) <= TextDiff::haystackLimit) {
                searchedWords += words.at(std::size_t(--first));
                hasGrown = true;
            }
            if (last < lineCount - 1 && searchedWords + words.at(std::size_t(last + 1)) <= TextDiff::haystackLimit) {
                searchedWords += words.at(std::size_t(++last));
                hasGrown = true;
            }
        }
    }
    const qsizetype searchedStart = screen.lines.at(first).offset;
    const qsizetype searchedEnd = last + 1 < lineCount ? screen.lines.at(last + 1).offset - 1 : screen.text.size();
    const std::optional<Match> found =
        match(screen.text.mid(searchedStart, searchedEnd - searchedStart), searchedStart);
    if (!found) {
        return std::nullopt;
    }
    return Match {screenText(found->text), found->location, found->length, found->similarity,
                  screen.line(found->location)};
}

std::optional<CorrectionTracker::Match> CorrectionTracker::screenMatch(const TextGrid::Screen& screen,
                                                                       double minimum) const
{
    std::optional<Match> found = screenMatch(screen, screenLine);
    return found && found->similarity >= minimum ? found : std::nullopt;
}

QString CorrectionTracker::screenText(const QString& text) const
{
    if (pastedHasLineBreaks) {
        return text;
    }
    // A single-line dictation that the screen wrapped comes back as one line.
    QStringList pieces;
    qsizetype pieceStart = 0;
    for (qsizetype index = 0; index <= text.size(); ++index) {
        if (index < text.size() && !CharacterProperties::isLineBreak(text.at(index))) {
            continue;
        }
        if (index > pieceStart) {
            QString piece = text.mid(pieceStart, index - pieceStart);
            const auto isBlank = [](QChar character) {
                return character == QLatin1Char(' ') || character == QLatin1Char('\t');
            };
            qsizetype from = 0;
            qsizetype to = piece.size();
            while (from < to && isBlank(piece.at(from))) {
                ++from;
            }
            while (to > from && isBlank(piece.at(to - 1))) {
                --to;
            }
            pieces.append(piece.mid(from, to - from));
        }
        pieceStart = index + 1;
    }
    return pieces.join(QLatin1Char(' '));
}

void CorrectionTracker::remember(const Match& found, const TextGrid::Screen& screen)
{
    screenLine = found.line;
    screenPoint = screen.point(found.line);
    linesAbove.clear();
    for (qsizetype line = std::max(found.line - linesAboveKept, qsizetype(0)); line < found.line; ++line) {
        linesAbove.append(screen.lines.at(line).text);
    }
}

bool CorrectionTracker::wasRemovedInPlace(const TextGrid::Screen& screen) const
{
    if (!screenLine || linesAbove.isEmpty() || screen.lines.size() < *screenLine) {
        return false;
    }
    // The span's surroundings are still in place, so the span itself was deleted.
    const qsizetype firstAbove = *screenLine - linesAbove.size();
    for (qsizetype index = 0; index < linesAbove.size(); ++index) {
        if (screen.lines.at(firstAbove + index).text != linesAbove.at(index)) {
            return false;
        }
    }
    return true;
}
