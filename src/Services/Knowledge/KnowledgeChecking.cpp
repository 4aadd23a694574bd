#include "Services/Knowledge/KnowledgeChecking.h"

#include "Services/Knowledge/KnowledgeGuidance.h"

#include <QSet>
#include <algorithm>
#include <numeric>

namespace KnowledgeChecking {

namespace {

// A rewrite is closer or further by at least this many word edits per 100 words.
constexpr double clearDifference = 1.0;

double average(const std::vector<double>& scores, std::size_t count)
{
    return count == 0 ? 0.0 : std::accumulate(scores.cbegin(), scores.cbegin() + qsizetype(count), 0.0) / double(count);
}

}

std::vector<Item> plan(const std::vector<LearningSample>& samples, const KnowledgeIndex& index, bool isCloud,
                       const AppNameResolver& appName, const QDateTime& now)
{
    std::vector<const LearningSample*> newestFirst;
    for (const LearningSample& sample : samples) {
        newestFirst.push_back(&sample);
    }
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const LearningSample* a, const LearningSample* b) { return a->date > b->date; });

    std::vector<Item> items;
    for (const LearningSample* sample : newestFirst) {
        if (items.size() == maximumItems) {
            break;
        }
        if (sample->date.msecsTo(now) > oldestSampleSeconds * 1000 || sample->finished.trimmed().isEmpty()) {
            continue;
        }
        const KnowledgeQuery query =
            KnowledgeGuidance::query(sample->transcript, appName(sample->bundleIdentifier), sample->scope.surface,
                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        // A note learned from this very dictation would score its own source.
        KnowledgeGuidance::Exclusion learnedHere;
        if (const std::optional<QUuid> historyID = sample->historyID) {
            learnedHere = [historyID](const KnowledgeEntry& note) {
                return std::any_of(note.evidence.cbegin(), note.evidence.cend(),
                                   [&](const KnowledgeEvidence& evidence) { return evidence.historyID == historyID; });
            };
        }
        std::vector<KnowledgeEntry> entries = KnowledgeGuidance::select(index, query, isCloud, learnedHere, now);
        if (!entries.empty()) {
            items.push_back({*sample, std::move(entries)});
        }
    }
    return items;
}

Outcome outcome(const std::vector<Item>& items, const std::vector<double>& without, const std::vector<double>& with,
                const QDateTime& now)
{
    const std::size_t count = std::min({items.size(), without.size(), with.size()});
    Outcome result;
    QHash<QUuid, qint64> tally;
    for (std::size_t position = 0; position < count; ++position) {
        const double difference = without[position] - with[position];
        qint64 step = 0;
        if (difference >= clearDifference) {
            result.check.better += 1;
            step = 1;
        } else if (difference <= -clearDifference) {
            result.check.worse += 1;
            step = -1;
        } else {
            continue; // also a score that is not a number
        }
        QSet<QUuid> counted;
        for (const KnowledgeEntry& note : items[position].entries) {
            if (!counted.contains(note.id)) {
                counted.insert(note.id);
                tally[note.id] += step;
            }
        }
    }
    for (auto note = tally.cbegin(); note != tally.cend(); ++note) {
        if (note.value() > 0) {
            result.helped.insert(note.key(), 1);
        } else if (note.value() < 0) {
            result.misled.insert(note.key(), 1);
        }
    }
    result.check.date = now;
    result.check.samples = qint64(count);
    result.check.with = average(with, count);
    result.check.without = average(without, count);
    return result;
}

KnowledgeProbationCheck::Verdict probationVerdict(double earlier, double newer)
{
    const double difference = earlier - newer;
    if (difference >= clearDifference) {
        return KnowledgeProbationCheck::Verdict::newer;
    }
    if (difference <= -clearDifference) {
        return KnowledgeProbationCheck::Verdict::earlier;
    }
    return KnowledgeProbationCheck::Verdict::even;
}

}
