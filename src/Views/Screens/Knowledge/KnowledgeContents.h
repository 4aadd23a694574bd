#pragma once

#include "Models/LearnedItem.h"
#include "Models/LearningScope.h"

#include <QDateTime>
#include <vector>

class LearningStore;

// What the Knowledge page's tabs list out of the learning store, and in which order. Read afresh
// from the store at every call; nothing is kept.
namespace KnowledgeContents {

// Corrections in use, then those on trial; each part most recently seen first.
std::vector<LearnedItem> corrections(const LearningStore& store);
// Spellings in use, then those on trial; each part most recently seen first.
std::vector<LearnedItem> spellings(const LearningStore& store);
// Retired items of both kinds, the latest change first; ties keep the store's order.
std::vector<LearnedItem> retired(const LearningStore& store);

// The style scopes with something to show (a settled-enough habit, a guide, a run or a kept
// sample), the latest activity first; ties keep the store's order.
std::vector<LearningScope> styleScopes(const LearningStore& store);
// The latest change of the scope's profile, guide, run or samples; an invalid date, which sorts
// before every real one, when it has none.
QDateTime lastActivity(const LearningStore& store, const LearningScope& scope);
// How many of all the store's style scopes have a learned style that says anything.
qsizetype guidedScopeCount(const LearningStore& store);

}
