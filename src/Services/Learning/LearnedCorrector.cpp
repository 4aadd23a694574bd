#include "Services/Learning/LearnedCorrector.h"

#include "Services/Learning/LearningPolicy.h"
#include "Utilities/CharacterProperties.h"
#include "Utilities/CodePointOrder.h"
#include "Utilities/TextMetrics.h"

#include <QHash>
#include <algorithm>

namespace LearnedCorrector {

namespace {

struct Edit {
    IndexRange range;
    QString replacement;
};

bool overlaps(const IndexRange& left, const IndexRange& right)
{
    return left.start < right.end && right.start < left.end;
}

// For each heard text, the item that speaks for it: active over trial, then the stronger, then
// the one stored first.
std::vector<const LearnedItem*> chosenItems(const std::vector<LearnedItem>& items, const QString& language,
                                            const QDateTime& now)
{
    std::vector<const LearnedItem*> chosen;
    QHash<QString, qsizetype> positions;
    for (const LearnedItem& item : items) {
        if (item.kind != LearnedItemKind::correction || item.status == LearnedItemStatus::retired
            || item.language != language) {
            continue;
        }
        const auto known = positions.constFind(item.heard);
        if (known == positions.cend()) {
            positions.insert(item.heard, qsizetype(chosen.size()));
            chosen.push_back(&item);
            continue;
        }
        const LearnedItem*& kept = chosen[*known];
        const bool promoted = item.status == LearnedItemStatus::active && kept->status == LearnedItemStatus::trial;
        const bool stronger = item.status == kept->status
            && LearningPolicy::decay(item.evidence, item.updatedAt, now)
                > LearningPolicy::decay(kept->evidence, kept->updatedAt, now);
        if (promoted || stronger) {
            kept = &item;
        }
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](const LearnedItem* left, const LearnedItem* right) {
        const qsizetype leftLength = TextMetrics::graphemeCount(left->heard);
        const qsizetype rightLength = TextMetrics::graphemeCount(right->heard);
        if (leftLength != rightLength) {
            return leftLength > rightLength;
        }
        return CodePointOrder::precedesCanonically(left->heard, right->heard);
    });
    return chosen;
}

AppliedCorrection appliedCorrection(const LearnedItem& item)
{
    return {item.id, item.heard, item.written};
}

}

Result apply(const QString& text, const std::vector<LearnedItem>& items, const QString& language, const QDateTime& now,
             const ExpressionLookup& expression)
{
    Result result {text, {}, {}};
    if (text.isEmpty()) {
        return result;
    }
    QList<IndexRange> claimed;
    std::vector<Edit> edits;
    for (const LearnedItem* item : chosenItems(items, language, now)) {
        const std::optional<IcuRegex> compiled = expression(item->heard);
        if (!compiled) {
            continue;
        }
        QList<IndexRange> matches = compiled->matchRanges(text);
        matches.removeIf([&](const IndexRange& match) {
            return std::any_of(claimed.cbegin(), claimed.cend(),
                               [&](const IndexRange& range) { return overlaps(match, range); });
        });
        if (matches.isEmpty()) {
            continue;
        }
        if (item->status == LearnedItemStatus::trial) {
            result.trialPredictions.append(appliedCorrection(*item));
            continue;
        }
        claimed.append(matches);
        bool edited = false;
        for (const IndexRange& match : matches) {
            const QString matched = text.mid(match.start, match.size());
            QString replacement = casedReplacement(item->written, matched);
            if (replacement != matched) {
                edits.push_back({match, std::move(replacement)});
                edited = true;
            }
        }
        if (edited) {
            result.appliedCorrections.append(appliedCorrection(*item));
        }
    }
    if (edits.empty()) {
        return result;
    }
    std::sort(edits.begin(), edits.end(),
              [](const Edit& left, const Edit& right) { return left.range.start > right.range.start; });
    for (const Edit& edit : edits) {
        result.text.replace(edit.range.start, edit.range.size(), edit.replacement);
    }
    return result;
}

std::optional<IcuRegex> pattern(const QString& heard)
{
    const QStringList words = heard.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return std::nullopt;
    }
    QStringList escaped;
    for (const QString& word : words) {
        escaped.append(IcuRegex::escapedPattern(word));
    }
    const QString joined = escaped.join(QStringLiteral("\\s+"));
    return IcuRegex::compile(QStringLiteral("(?<![\\p{L}\\p{N}])") + joined + QStringLiteral("(?![\\p{L}\\p{N}])"),
                             Qt::CaseInsensitive);
}

QString casedReplacement(const QString& written, const QString& matched)
{
    if (matched.isEmpty() || written.isEmpty()) {
        return written;
    }
    const QString matchedFirst = TextMetrics::firstGraphemes(matched, 1);
    const QString writtenFirst = TextMetrics::firstGraphemes(written, 1);
    if (!CharacterProperties::isUppercase(matchedFirst) || !CharacterProperties::isLowercase(writtenFirst)) {
        return written;
    }
    return writtenFirst.toUpper() + written.mid(writtenFirst.size());
}

}
