#pragma once

#include "Models/LearningSample.h"
#include "Services/Knowledge/KnowledgeCheckingItem.h"
#include "Services/Knowledge/KnowledgeCheckingOutcome.h"
#include "Services/Knowledge/KnowledgeIndex.h"
#include "Services/Knowledge/KnowledgeProbationCheck.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The with-and-without-notes check: whether the notes bring rewrites of the writer's dictations
// closer to what they kept. Pure functions of the samples, the index and the time; the caller
// rewrites and scores (lower is closer). Any thread.
//
//     const auto items = KnowledgeChecking::plan(samples, store.index(), isCloud, appName, now);
//     ... rewrite each item's sample without and with its entries, and score both ...
//     const auto outcome = KnowledgeChecking::outcome(items, without, with, now);
namespace KnowledgeChecking {

// The app's name for an app identity, or nothing when it is not known.
using AppNameResolver = std::function<std::optional<QString>(const std::optional<QString>& bundleIdentifier)>;

// The most samples one check rewrites, and how old a sample may be (21 days, in seconds).
inline constexpr std::size_t maximumItems = 4;
inline constexpr qint64 oldestSampleSeconds = 1814400;

// The newest kept dictations of the last 21 days that the writer finished with some text, at most
// 4, each with the notes a rewrite of it would be given: for a cloud model at most 10, else 6, never
// one learned from that very dictation. A sample left without notes is passed over.
std::vector<Item> plan(const std::vector<LearningSample>& samples, const KnowledgeIndex& index, bool isCloud,
                       const AppNameResolver& appName, const QDateTime& now);

// The check from the scores of the rewrites without and with notes, one per item in item order. Only
// as many items count as both score lists cover. A sample is better or worse by a point or more; a
// note helped or misled by how its better and worse samples balance.
Outcome outcome(const std::vector<Item>& items, const std::vector<double>& without, const std::vector<double>& with,
                const QDateTime& now);

// A note on trial judged by the scores of rewrites with its earlier and its current wording: the one
// a point or more closer wins.
KnowledgeProbationCheck::Verdict probationVerdict(double earlier, double newer);

}
