#include "Views/Screens/Knowledge/KnowledgeContents.h"

#include "Models/StyleTrait.h"
#include "Services/Learning/LearningStore.h"

#include <algorithm>

namespace KnowledgeContents {

namespace {

std::vector<LearnedItem> inUseThenOnTrial(const LearningStore& store, LearnedItemKind kind)
{
    std::vector<LearnedItem> listed = store.items(kind, LearnedItemStatus::active);
    const std::vector<LearnedItem> onTrial = store.items(kind, LearnedItemStatus::trial);
    listed.insert(listed.end(), onTrial.begin(), onTrial.end());
    return listed;
}

// A habit seen or missed at least once, faded weights counted together.
bool hasSettlingHabit(const std::optional<StyleProfile>& profile)
{
    if (!profile) {
        return false;
    }
    return std::any_of(allStyleTraits.begin(), allStyleTraits.end(), [&](StyleTrait trait) {
        const std::optional<TraitEstimate> estimate = profile->estimate(trait);
        return estimate && estimate->evidence() >= 1.0;
    });
}

bool hasStyleToShow(const LearningStore& store, const LearningScope& scope)
{
    return hasSettlingHabit(store.profile(scope)) || store.state().guide(scope) || store.state().run(scope)
        || !store.samples(scope).empty();
}

// Invalid dates are "never": they lose to every real date, and to each other equally.
bool isLater(const QDateTime& left, const QDateTime& right)
{
    if (!left.isValid()) {
        return false;
    }
    return !right.isValid() || left > right;
}

}

std::vector<LearnedItem> corrections(const LearningStore& store)
{
    return inUseThenOnTrial(store, LearnedItemKind::correction);
}

std::vector<LearnedItem> spellings(const LearningStore& store)
{
    return inUseThenOnTrial(store, LearnedItemKind::term);
}

std::vector<LearnedItem> retired(const LearningStore& store)
{
    std::vector<LearnedItem> listed;
    std::copy_if(store.state().items.begin(), store.state().items.end(), std::back_inserter(listed),
                 [](const LearnedItem& item) { return item.status == LearnedItemStatus::retired; });
    std::stable_sort(listed.begin(), listed.end(), [](const LearnedItem& left, const LearnedItem& right) {
        return isLater(left.updatedAt, right.updatedAt);
    });
    return listed;
}

std::vector<LearningScope> styleScopes(const LearningStore& store)
{
    std::vector<std::pair<QDateTime, LearningScope>> dated;
    for (const LearningScope& scope : store.styleScopes()) {
        if (hasStyleToShow(store, scope)) {
            dated.emplace_back(lastActivity(store, scope), scope);
        }
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& left, const auto& right) { return isLater(left.first, right.first); });
    std::vector<LearningScope> listed;
    for (const auto& [date, scope] : dated) {
        listed.push_back(scope);
    }
    return listed;
}

QDateTime lastActivity(const LearningStore& store, const LearningScope& scope)
{
    QDateTime latest;
    const auto consider = [&](const QDateTime& date) {
        if (isLater(date, latest)) {
            latest = date;
        }
    };
    if (const std::optional<StyleProfile> profile = store.profile(scope)) {
        consider(profile->updatedAt);
    }
    if (const std::optional<StyleGuide> guide = store.state().guide(scope)) {
        consider(guide->updatedAt);
    }
    if (const std::optional<StyleLearningRun> run = store.state().run(scope)) {
        consider(run->date);
    }
    if (const std::vector<LearningSample> samples = store.samples(scope); !samples.empty()) {
        consider(samples.back().date);
    }
    return latest;
}

qsizetype guidedScopeCount(const LearningStore& store)
{
    const std::vector<LearningScope> scopes = store.styleScopes();
    return std::count_if(scopes.begin(), scopes.end(),
                         [&](const LearningScope& scope) { return !store.styleText(scope).isEmpty(); });
}

}
