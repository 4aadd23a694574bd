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
