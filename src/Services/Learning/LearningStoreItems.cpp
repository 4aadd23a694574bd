#include "Models/RetiredReason.h"
#include "Services/DictionaryService.h"
#include "Services/Learning/LearningPolicy.h"
#include "Services/Learning/LearningStore.h"
#include "Utilities/CodePointOrder.h"

#include <QHash>
#include <algorithm>

namespace {

constexpr qsizetype hintTermLimit = 16;

bool isHintCandidate(const LearnedItem& item, const QString& language)
{
    return item.status == LearnedItemStatus::active && item.language == language
        && (item.kind == LearnedItemKind::term || LearningPolicy::looksLikeTerm(item.written));
}

}

QList<HintTerm> LearningStore::hintTerms(const QString& language, const QDateTime& now)
{
    const QString normalized = LearningScope::normalizedLanguage(language);
    struct Choice {
        const LearnedItem* item;
        double weight;
    };
    std::vector<Choice> choices;
    QHash<QString, qsizetype> positions;
    for (const LearnedItem& item : state_.items) {
        if (!isHintCandidate(item, normalized)) {
            continue;
        }
        const double weight = LearningPolicy::decay(item.evidence, item.updatedAt, now);
        const auto known = positions.constFind(item.written);
        if (known == positions.cend()) {
            positions.insert(item.written, qsizetype(choices.size()));
            choices.push_back({&item, weight});
            continue;
        }
        // The text is ranked by its strongest item; a term speaks for it over any correction.
        Choice& choice = choices[*known];
        const LearnedItem* kept = choice.item;
        const bool replaces = kept->kind != LearnedItemKind::term
            && (item.kind == LearnedItemKind::term
                || weight > LearningPolicy::decay(kept->evidence, kept->updatedAt, now));
        choice.weight = std::max(choice.weight, weight);
        if (replaces) {
            choice.item = &item;
        }
    }
    std::stable_sort(choices.begin(), choices.end(), [](const Choice& left, const Choice& right) {
        if (left.weight != right.weight) {
            return left.weight > right.weight;
        }
        return CodePointOrder::precedesCanonically(left.item->written, right.item->written);
    });
    QList<HintTerm> terms;
    for (const Choice& choice : choices) {
        if (terms.size() == hintTermLimit) {
            break;
        }
        terms.append({choice.item->id, choice.item->written});
    }
    return terms;
}

std::vector<LearnedItem> LearningStore::items(LearnedItemKind kind, LearnedItemStatus status) const
{
    std::vector<LearnedItem> matching;
    std::copy_if(state_.items.begin(), state_.items.end(), std::back_inserter(matching),
                 [&](const LearnedItem& item) { return item.kind == kind && item.status == status; });
    std::stable_sort(matching.begin(), matching.end(),
                     [](const LearnedItem& left, const LearnedItem& right) { return left.lastSeen > right.lastSeen; });
    return matching;
}

qsizetype LearningStore::exampleCount(const LearningScope& scope) const
{
    return std::count_if(state_.examples.begin(), state_.examples.end(),
                         [&](const StyleExample& example) { return example.scope == scope; });
}

void LearningStore::remove(const QUuid& id, const QString& reason, const QDateTime& now)
{
    const auto found =
        std::find_if(state_.items.begin(), state_.items.end(), [&](const LearnedItem& item) { return item.id == id; });
    if (found == state_.items.end()) {
        return;
    }
    const LearnedItem removed = *found;
    const bool othersWriteIt = std::any_of(state_.items.begin(), state_.items.end(), [&](const LearnedItem& item) {
        return item.id != id && item.kind == LearnedItemKind::correction && item.status != LearnedItemStatus::retired
            && item.written == removed.written && item.language == removed.language;
    });
    // The spelling the user rejected goes with the correction, unless another correction still
    // writes it.
    const bool spellingGoes = removed.kind == LearnedItemKind::correction
        && reason == sentence(RetiredReason::removedByUser) && !othersWriteIt;
    LearningState changed = state_;
    for (LearnedItem& item : changed.items) {
        const bool itsSpelling = spellingGoes && item.kind == LearnedItemKind::term && item.written == removed.written
            && item.language == removed.language;
        if (item.id == id || itsSpelling) {
            item.removedByUser = true;
            item.status = LearnedItemStatus::retired;
            item.retiredReason = reason;
            item.updatedAt = now;
        }
    }
    setState(std::move(changed));
    save();
}

void LearningStore::forget(const QUuid& id)
{
    LearningState changed = state_;
    if (std::erase_if(changed.items, [&](const LearnedItem& item) { return item.id == id; }) == 0) {
        return;
    }
    setState(std::move(changed));
    save();
}

void LearningStore::makeRule(const QUuid& id, DictionaryService* dictionary, const QDateTime& now)
{
    const auto found =
        std::find_if(state_.items.begin(), state_.items.end(), [&](const LearnedItem& item) { return item.id == id; });
    if (found == state_.items.end() || found->kind == LearnedItemKind::term) {
        return;
    }
    DictionaryService& rules = dictionary ? *dictionary : DictionaryService::shared();
    const QString heard = found->heard;
    const bool known = std::any_of(rules.entries().begin(), rules.entries().end(), [&](const DictionaryEntry& entry) {
        return entry.trimmedTrigger().compare(heard, Qt::CaseInsensitive) == 0;
    });
    if (!known) {
        rules.addEntry(heard, found->written, true);
    }
    remove(id, sentence(RetiredReason::madeDictionaryRule), now);
}
