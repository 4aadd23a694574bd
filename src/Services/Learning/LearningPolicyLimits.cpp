#include "Services/Learning/LearningPolicy.h"
#include "Utilities/NewestKept.h"
#include "Utilities/TextMetrics.h"

#include <QSet>
#include <algorithm>

namespace LearningPolicy {

namespace {

constexpr qsizetype correctionLimit = 150;
constexpr qsizetype termLimit = 200;
constexpr qsizetype retiredLimit = 150;
constexpr qsizetype examplesPerScope = 12;
constexpr qsizetype exampleLimit = 120;
constexpr qsizetype exampleLengthLimit = 280;

using ItemPointers = std::vector<const LearnedItem*>;

// The ids of the first `count - limit` items of the ordered list.
void dropSurplus(const ItemPointers& ordered, qsizetype limit, QSet<QUuid>& drop)
{
    for (qsizetype index = 0; index < qsizetype(ordered.size()) - limit; ++index) {
        drop.insert(ordered[index]->id);
    }
}

void fade(double& weight, const QDateTime& from, const QDateTime& now)
{
    weight = decay(weight, from, now);
}

}

void enforceLimits(LearningState& state, const QDateTime& now)
{
    QSet<QString> languages;
    for (const LearnedItem& item : state.items) {
        languages.insert(item.language);
    }
    QSet<QUuid> drop;
    const std::pair<LearnedItemKind, qsizetype> caps[] = {
        {LearnedItemKind::correction, correctionLimit},
        {LearnedItemKind::term, termLimit},
    };
    for (const QString& language : languages) {
        for (const auto& [kind, cap] : caps) {
            ItemPointers live;
            for (const LearnedItem& item : state.items) {
                if (item.language == language && item.kind == kind && item.status != LearnedItemStatus::retired) {
                    live.push_back(&item);
                }
            }
            if (qsizetype(live.size()) <= cap) {
                continue;
            }
            std::stable_sort(live.begin(), live.end(), [&](const LearnedItem* left, const LearnedItem* right) {
                const bool leftTrial = left->status == LearnedItemStatus::trial;
                const bool rightTrial = right->status == LearnedItemStatus::trial;
                if (leftTrial != rightTrial) {
                    return leftTrial;
                }
                return decay(left->evidence, left->updatedAt, now) < decay(right->evidence, right->updatedAt, now);
            });
            dropSurplus(live, cap, drop);
        }
    }

    ItemPointers retired;
    for (const LearnedItem& item : state.items) {
        if (item.status == LearnedItemStatus::retired && !item.removedByUser) {
            retired.push_back(&item);
        }
    }
    if (qsizetype(retired.size()) > retiredLimit) {
        std::stable_sort(retired.begin(), retired.end(), [](const LearnedItem* left, const LearnedItem* right) {
            return left->updatedAt < right->updatedAt;
        });
        dropSurplus(retired, retiredLimit, drop);
    }

    if (!drop.isEmpty()) {
        std::erase_if(state.items, [&](const LearnedItem& item) { return drop.contains(item.id); });
    }
}

void updateProfile(const LearningObservation& observation, const LearningScope& scope, LearningState& state,
                   const QDateTime& now)
{
    if (observation.traits.empty() && !observation.refinement) {
        return;
    }
    const auto found = std::find_if(state.profiles.begin(), state.profiles.end(),
                                    [&](const StyleProfile& profile) { return profile.scope == scope; });
    StyleProfile profile = found != state.profiles.end() ? *found : StyleProfile(scope, now);
    for (const auto& [trait, sighting] : observation.traits) {
        const QString key = toRaw(trait);
        const auto stored = profile.traits.find(key);
        TraitEstimate estimate = stored != profile.traits.end() ? stored->second : TraitEstimate(now);
        fade(estimate.present, estimate.updatedAt, now);
        fade(estimate.absent, estimate.updatedAt, now);
        (sighting.present ? estimate.present : estimate.absent) += sighting.weight;
        estimate.updatedAt = now;
        profile.traits[key] = estimate;
    }
    if (observation.refinement) {
        fade(profile.refinementKept, profile.updatedAt, now);
        fade(profile.refinementUndone, profile.updatedAt, now);
        (*observation.refinement == RefinementOutcome::undone ? profile.refinementUndone : profile.refinementKept) += 1;
    }
    profile.updatedAt = now;
    if (found != state.profiles.end()) {
        *found = std::move(profile);
    } else {
        state.profiles.push_back(std::move(profile));
    }
}

void addExample(const DictationRecord& record, const QString& finalText, const LearningObservation& observation,
                LearningState& state, const QDateTime& now)
{
    const QString dictated = record.transcript.trimmed();
    const QString finished = finalText.trimmed();
    const bool changed = record.refined.has_value() || observation.userEdited;
    if (!record.allowsExamples || !changed || observation.refinement == RefinementOutcome::undone || dictated.isEmpty()
        || finished.isEmpty() || dictated == finished || TextMetrics::graphemeCount(dictated) > exampleLengthLimit
        || TextMetrics::graphemeCount(finished) > exampleLengthLimit) {
        return;
    }
    state.examples.emplace_back(record.scope, record.historyID, dictated, finished, now);
    keepNewest(
        state.examples, [&](const StyleExample& example) { return example.scope == record.scope; }, examplesPerScope,
        exampleLimit);
}

}
