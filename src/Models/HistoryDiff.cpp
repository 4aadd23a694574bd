#include "Models/HistoryDiff.h"

#include "Utilities/TextDiff.h"

#include <QStringList>
#include <algorithm>
#include <unicode/uchar.h>

namespace HistoryDiff {

namespace {

bool endsWithWhiteSpace(const QString& text)
{
    return !text.isEmpty() && u_isUWhiteSpace(text.back().unicode());
}

QString withoutTrailingWhiteSpace(QString text)
{
    while (!text.isEmpty() && u_isUWhiteSpace(text.back().unicode())) {
        text.chop(1);
    }
    return text;
}

// Each text piece joins the last segment when it is of the same kind.
class SegmentList {
public:
    void append(const QString& text, Segment::Kind kind)
    {
        if (!segments_.empty() && segments_.back().kind == kind) {
            segments_.back().text += text;
        } else {
            segments_.push_back({text, kind});
        }
    }

    // Removed words read as words apart from what precedes them and from each other.
    void appendRemoved(const QString& word)
    {
        const bool needsSpace =
            !segments_.empty() && !segments_.back().text.isEmpty() && !endsWithWhiteSpace(segments_.back().text);
        append((needsSpace ? QStringLiteral(" ") : QString()) + word + QLatin1Char(' '), Segment::Kind::removed);
    }

    std::vector<Segment> finished() &&
    {
        if (!segments_.empty() && segments_.back().kind == Segment::Kind::removed) {
            segments_.back().text = withoutTrailingWhiteSpace(segments_.back().text);
        }
        return std::move(segments_);
    }

private:
    std::vector<Segment> segments_;
};

QStringList wordsWithLineBreaks(const QString& text)
{
    QString marked = text;
    marked.replace(QLatin1Char('\n'), QStringLiteral(" \u00B6 "));
    QStringList words;
    for (const TextToken& token : TextDiff::tokenize(marked)) {
        words.append(token.text);
    }
    return words;
}

}

bool sameWords(const QString& first, const QString& second)
{
    const QStringList firstWords = wordsWithLineBreaks(first);
    const QStringList secondWords = wordsWithLineBreaks(second);
    return std::equal(firstWords.begin(), firstWords.end(), secondWords.begin(), secondWords.end(), &TextDiff::same);
}

std::optional<Comparison> compare(const QString& earlier, const QString& later)
{
    const std::vector<TextToken> earlierTokens = TextDiff::tokenize(earlier);
    const std::vector<TextToken> laterTokens = TextDiff::tokenize(later);
    if (earlierTokens.empty() && laterTokens.empty()) {
        return Comparison {};
    }
    const std::vector<TextDiff::Operation> operations = TextDiff::align(earlierTokens, laterTokens, true);
    if (operations.empty()) {
        return std::nullopt;
    }

    // A later word carries the text up to the next later word, so the later text's own spacing
    // and line breaks survive.
    const auto laterWithSeparator = [&](qsizetype index) {
        const auto position = static_cast<std::size_t>(index);
        const qsizetype end =
            position + 1 < laterTokens.size() ? laterTokens[position + 1].range.start : laterTokens[position].range.end;
        const qsizetype start = laterTokens[position].range.start;
        return later.mid(start, end - start);
    };
    const auto earlierText = [&](qsizetype index) { return earlierTokens[static_cast<std::size_t>(index)].text; };

    Comparison comparison;
    SegmentList segments;
    for (const TextDiff::Operation& operation : operations) {
        switch (operation.kind) {
        case TextDiff::Operation::Kind::equal:
            segments.append(laterWithSeparator(operation.second), Segment::Kind::same);
            break;
        case TextDiff::Operation::Kind::insert:
            segments.append(laterWithSeparator(operation.second), Segment::Kind::added);
            ++comparison.addedCount;
            break;
        case TextDiff::Operation::Kind::remove:
            segments.appendRemoved(earlierText(operation.first));
            ++comparison.removedCount;
            break;
        case TextDiff::Operation::Kind::substitute:
            segments.appendRemoved(earlierText(operation.first));
            segments.append(laterWithSeparator(operation.second), Segment::Kind::added);
            ++comparison.removedCount;
            ++comparison.addedCount;
            break;
        }
    }
    comparison.segments = std::move(segments).finished();
    return comparison;
}

}
