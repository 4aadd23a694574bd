#include "Services/Companion/WritingDraft.h"

#include "Services/Companion/WrittenText.h"
#include "Utilities/TextMetrics.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

using Range = std::pair<qsizetype, qsizetype>; // [start, end)

// A piece of the context found in the text from `from` on: the whole context, else its last (or
// first) 24 or 12 units when those hold enough letters or digits to mean something.
std::optional<Range> anchor(const QString& context, bool fromEnd, const QString& text, qsizetype from)
{
    const std::array<qsizetype, 3> lengths {context.size(), 24, 12};
    for (const qsizetype length : lengths) {
        if (context.size() < length) {
            continue;
        }
        const QString piece = fromEnd ? context.right(length) : context.left(length);
        if (length != context.size() && WrittenText::letterOrNumberCount(piece) <= 3) {
            continue;
        }
        const qsizetype hit = text.indexOf(piece, from);
        if (hit >= 0) {
            return Range {hit, hit + length};
        }
    }
    return std::nullopt;
}

// Where an accepted suggestion stands in the text now: between its two contexts.
std::optional<Range> place(const WritingDraft::Taken& taken, const QString& text)
{
    qsizetype start = 0;
    if (!taken.before.isEmpty()) {
        const auto before = anchor(taken.before, true, text, 0);
        if (!before) {
            return std::nullopt;
        }
        start = before->second;
    }
    qsizetype end = text.size();
    if (!taken.after.trimmed().isEmpty()) {
        const auto after = anchor(taken.after, false, text, start);
        if (!after) {
            return std::nullopt;
        }
        end = after->first;
    }
    return Range {start, end};
}

std::vector<Range> merged(std::vector<Range> ranges)
{
    std::stable_sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.first < b.first; });
    std::vector<Range> kept;
    for (const Range& range : ranges) {
        if (!kept.empty() && kept.back().second >= range.first) {
            kept.back().second = std::max(kept.back().second, range.second);
        } else {
            kept.push_back(range);
        }
    }
    return kept;
}

}

WritingDraft::WritingDraft(const QString& text, const QDateTime& now)
    : generation(QUuid::createUuid())
    , started(now)
    , baseline(text)
    , latest(text)
    , settled(text)
    , lastChange(now)
{
}

void WritingDraft::restart(const QString& text, const QDateTime& now)
{
    *this = WritingDraft(text, now);
}

bool WritingDraft::restartIfChanged(const QString& text, const QDateTime& now)
{
    if (!hasChanged && baseline == text) {
        return false;
    }
    restart(text, now);
    return true;
}

void WritingDraft::observe(const QString& text, const QDateTime& now, bool ownsJumps)
{
    if (text == latest) {
        settled = text;
        return;
    }
    if (!ownsJumps && text.size() > latest.size() + jumpLength) {
        const QString jump = WrittenText::added(latest, text);
        if (!jump.isEmpty()) {
            excluded.push_back({jump, false, std::nullopt});
        }
    }
    latest = text;
    lastChange = now;
    hasChanged = true;
}

void WritingDraft::exclude(const QString& text, bool inserted, const std::optional<QUuid>& coveredBy)
{
    excluded.push_back({text, inserted, coveredBy});
}

void WritingDraft::took(const QString& text, const QUuid& id, const QString& before, const QString& after)
{
    std::erase_if(taken, [&](const Taken& earlier) { return earlier.id == id; });
    taken.push_back({id, text, TextMetrics::lastGraphemes(before, contextLength),
                     TextMetrics::firstGraphemes(after, contextLength)});
}

std::optional<WritingDraft::Learned> WritingDraft::learned(const QString& text, qsizetype minimumWords) const
{
    std::vector<Range> located;
    std::map<QUuid, QString> revised;
    std::vector<Excluded> unplaced;
    for (const Taken& suggestion : taken) {
        if (const auto range = place(suggestion, text)) {
            located.push_back(*range);
            revised[suggestion.id] = TextMetrics::firstGraphemes(
                text.mid(range->first, range->second - range->first).trimmed(), WrittenText::longestResult);
        } else {
            unplaced.push_back({suggestion.text, true, std::nullopt});
        }
    }
    QString remaining = text;
    const std::vector<Range> ranges = merged(located);
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        remaining.remove(range->first, range->second - range->first);
    }

    std::vector<Excluded> exclusions;
    std::copy_if(excluded.begin(), excluded.end(), std::back_inserter(exclusions), [&](const Excluded& exclusion) {
        return !exclusion.coveredBy || !revised.contains(*exclusion.coveredBy);
    });
    exclusions.insert(exclusions.end(), unplaced.begin(), unplaced.end());

    if (const std::optional<QString> own = written(remaining, minimumWords, exclusions)) {
        return Learned {*own, revised};
    }
    if (!revised.empty()) {
        return Learned {QString(), revised};
    }
    return std::nullopt;
}

std::optional<QString> WritingDraft::written(const QString& text, qsizetype minimumWords,
                                             const std::vector<Excluded>& exclusions) const
{
    QString result = WrittenText::added(baseline, text);
    for (const Excluded& exclusion : exclusions) {
        // A pasted single word is likely the user's own; an inserted one is Tarvik's.
        const qsizetype fewestWords = exclusion.isInserted ? 1 : 2;
        for (const QString& part : exclusion.text.split(QStringLiteral("\n\n"))) {
            const QString trimmed = part.trimmed();
            if (WrittenText::wordCount(trimmed) < fewestWords) {
                continue;
            }
            const qsizetype found = result.lastIndexOf(trimmed);
            if (found >= 0) {
                result.remove(found, trimmed.size());
            }
        }
    }
    result = result.trimmed();
    while (result.contains(QStringLiteral("\n\n\n"))) {
        result.replace(QStringLiteral("\n\n\n"), QStringLiteral("\n\n"));
    }
    if (WrittenText::wordCount(result) < minimumWords) {
        return std::nullopt;
    }
    return result;
}
