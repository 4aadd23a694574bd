#include "KnowledgeStoreTestValues.h"
#include "Services/Knowledge/KnowledgeChecking.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace KnowledgeStoreTestValues;
using CheckingItem = KnowledgeChecking::Item;
using KnowledgeProbationCheck::Verdict;

namespace {

// Project notes all named by "Apollo"; the first ones come first in a selection.
std::vector<KnowledgeEntry> apolloNotes(int count)
{
    std::vector<KnowledgeEntry> notes;
    for (int number = 1; number <= count; ++number) {
        KnowledgeEntry project =
            note(number, KnowledgeKind::project, QStringLiteral("Apollo %1").arg(number), QStringLiteral("Short."));
        project.aliases = {"Apollo"};
        project.confirmed = now.addSecs(-number);
        notes.push_back(project);
    }
    return notes;
}

LearningSample sample(int number, const QDateTime& date, const QString& finished = QStringLiteral("Apollo is late."))
{
    LearningSample result;
    result.id = uuid(200 + number);
    result.historyID = uuid(300 + number);
    result.date = date;
    result.scope = LearningScope(InterfaceSurface::chat, QStringLiteral("en"));
    result.bundleIdentifier = QStringLiteral("org.example.chat");
    result.transcript = QStringLiteral("apollo is late");
    result.finished = finished;
    return result;
}

std::vector<QUuid> sampleIDs(const std::vector<CheckingItem>& items)
{
    std::vector<QUuid> ids;
    for (const CheckingItem& item : items) {
        ids.push_back(item.sample.id);
    }
    return ids;
}

std::vector<CheckingItem> planOf(const std::vector<LearningSample>& samples, const std::vector<KnowledgeEntry>& notes,
                         bool isCloud = false)
{
    return KnowledgeChecking::plan(
        samples, KnowledgeIndex(notes), isCloud,
        [](const std::optional<QString>& identity) -> std::optional<QString> {
            return identity ? std::optional<QString>("Chat") : std::nullopt;
        },
        now);
}

}

TEST(KnowledgeCheckingPlan, TakesTheFourNewestUsableSamples)
{
    const std::vector<KnowledgeEntry> notes = apolloNotes(2);
    const std::vector<LearningSample> five = {sample(1, daysBefore(5)), sample(2, daysBefore(1)),
                                              sample(3, daysBefore(3)), sample(4, daysBefore(2)),
                                              sample(5, daysBefore(4))};
    EXPECT_EQ(sampleIDs(planOf(five, notes)), (std::vector<QUuid> {uuid(202), uuid(204), uuid(203), uuid(205)}));

    const std::vector<LearningSample> edges = {
        sample(1, secondsBefore(1814400)),
        sample(2, secondsBefore(1814401)),
        sample(3, daysBefore(1), QStringLiteral(" \n\t ")),
    };
    EXPECT_EQ(sampleIDs(planOf(edges, notes)), std::vector<QUuid> {uuid(201)});
}

TEST(KnowledgeCheckingPlan, LeavesOutNotesLearnedFromTheSampleItself)
{
    std::vector<KnowledgeEntry> notes = apolloNotes(8);
    KnowledgeEvidence fromSample;
    fromSample.date = daysBefore(2);
    fromSample.source = KnowledgeSource::dictated;
    fromSample.historyID = uuid(301);
    notes[0].evidence = {fromSample};

    // The newest sample loses note 1 and gets note 7 in its place; the local limit is 6.
    const std::vector<CheckingItem> items = planOf({sample(1, daysBefore(1)), sample(2, daysBefore(2))}, notes);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(idsOf(items[0].entries), (std::vector<QUuid> {uuid(2), uuid(3), uuid(4), uuid(5), uuid(6), uuid(7)}));
    EXPECT_EQ(idsOf(items[1].entries), (std::vector<QUuid> {uuid(1), uuid(2), uuid(3), uuid(4), uuid(5), uuid(6)}));

    // With its only note learned from it, the sample is passed over for the next.
    const std::vector<KnowledgeEntry> one = {notes[0]};
    EXPECT_EQ(sampleIDs(planOf({sample(1, daysBefore(1)), sample(2, daysBefore(2))}, one)),
              std::vector<QUuid> {uuid(202)});
}

TEST(KnowledgeCheckingPlan, ACloudModelGetsMoreNotes)
{
    const std::vector<KnowledgeEntry> notes = apolloNotes(12);
    EXPECT_EQ(planOf({sample(1, daysBefore(1))}, notes, true)[0].entries.size(), 10u);
    EXPECT_EQ(planOf({sample(1, daysBefore(1))}, notes, false)[0].entries.size(), 6u);
    EXPECT_TRUE(planOf({sample(1, daysBefore(1))}, {}).empty());
}

namespace {

CheckingItem item(std::vector<int> numbers)
{
    CheckingItem result {sample(1, daysBefore(1)), {}};
    for (const int number : numbers) {
        result.entries.push_back(note(number, KnowledgeKind::project, "Apollo", "Short."));
    }
    return result;
}

}

TEST(KnowledgeCheckingOutcome, CountsSamplesAPointApart)
{
    const std::vector<CheckingItem> items = {item({1, 2}), item({2, 3}), item({3}), item({4}), item({5})};
    const auto outcome = KnowledgeChecking::outcome(items, {10, 10, 10, 10, 10}, {9, 11, 9.01, 11, NAN}, now);
    EXPECT_EQ(outcome.check.samples, 5);
    EXPECT_EQ(outcome.check.better, 1);
    EXPECT_EQ(outcome.check.worse, 2);
    EXPECT_EQ(outcome.check.without, 10);
    EXPECT_EQ(outcome.check.date, now);
    // Note 2 was with one better and one worse sample; note 3 only with a worse one, 0.99 apart
    // counts for nothing.
    EXPECT_EQ(outcome.helped, (QHash<QUuid, qint64> {{uuid(1), 1}}));
    EXPECT_EQ(outcome.misled, (QHash<QUuid, qint64> {{uuid(3), 1}, {uuid(4), 1}}));
}

TEST(KnowledgeCheckingOutcome, MarksANoteOnceHoweverOftenItHelped)
{
    const auto outcome = KnowledgeChecking::outcome({item({1, 1}), item({1})}, {12, 12}, {10, 11}, now);
    EXPECT_EQ(outcome.check.better, 2);
    EXPECT_EQ(outcome.helped, (QHash<QUuid, qint64> {{uuid(1), 1}}));
    EXPECT_TRUE(outcome.misled.isEmpty());
}

TEST(KnowledgeCheckingOutcome, CountsOnlyWhatAllListsCover)
{
    const auto outcome = KnowledgeChecking::outcome({item({1}), item({2}), item({3})}, {10, 20, 30}, {12, 14}, now);
    EXPECT_EQ(outcome.check.samples, 2);
    EXPECT_EQ(outcome.check.without, 15);
    EXPECT_EQ(outcome.check.with, 13);
    EXPECT_EQ(outcome.misled, (QHash<QUuid, qint64> {{uuid(1), 1}}));
    EXPECT_EQ(outcome.helped, (QHash<QUuid, qint64> {{uuid(2), 1}}));

    EXPECT_EQ(KnowledgeChecking::outcome({}, {}, {}, now),
              (KnowledgeChecking::Outcome {KnowledgeCheck {now, 0, 0, 0, 0, 0}, {}, {}}));
}

TEST(KnowledgeCheckingOutcome, JudgesATrialByAPoint)
{
    EXPECT_EQ(KnowledgeChecking::probationVerdict(12, 11), Verdict::newer);
    EXPECT_EQ(KnowledgeChecking::probationVerdict(11, 12), Verdict::earlier);
    EXPECT_EQ(KnowledgeChecking::probationVerdict(11.5, 11), Verdict::even);
    EXPECT_EQ(KnowledgeChecking::probationVerdict(NAN, 11), Verdict::even);
}
