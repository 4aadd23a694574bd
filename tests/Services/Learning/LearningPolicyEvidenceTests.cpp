#include "Models/RetiredReason.h"
#include "Services/Learning/LearningPolicy.h"
#include "Services/Learning/LearningTestValues.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QDateTime start(QDate(2025, 3, 7), QTime(9, 0), QTimeZone::utc());

DictationRecord recordIn(const QString& language)
{
    DictationRecord record;
    record.scope = LearningScope(InterfaceSurface::chat, language);
    record.transcript = QStringLiteral("teh cat");
    record.pasted = record.transcript;
    return record;
}

LearningObservation correcting(const QString& heard, const QString& written,
                               LearningOrigin origin = LearningOrigin::yourEdit, bool isWordSwap = false)
{
    LearningObservation observation;
    observation.corrections.append({heard, written, origin, isWordSwap});
    observation.words = 2;
    observation.recognitionEdits = 1;
    return observation;
}

class LearningPolicyEvidence : public ::testing::Test {
protected:
    void ingest(const LearningObservation& observation, const QDateTime& now)
    {
        LearningPolicy::ingest(observation, recordIn("en"), QStringLiteral("the cat"), state, now, QCalendar(),
                               QTimeZone::utc());
    }

    const LearnedItem& item(const QString& heard, const QString& written) const
    {
        const auto found = std::find_if(state.items.begin(), state.items.end(), [&](const LearnedItem& candidate) {
            return candidate.kind == LearnedItemKind::correction && candidate.heard == heard
                && candidate.written == written;
        });
        EXPECT_NE(found, state.items.end());
        return *found;
    }

    LearningState state;
};

}

TEST_F(LearningPolicyEvidence, ARewriteLeavesTheStateExactlyAsItWas)
{
    LearningObservation observation = correcting("teh", "the");
    observation.isRewrite = true;
    ingest(observation, start);
    EXPECT_EQ(state, LearningState());
}

TEST_F(LearningPolicyEvidence, StatisticsKeepTheNewestThreeThousand)
{
    for (int index = 0; index < 3000; ++index) {
        state.stats.push_back({QUuid::createUuid(), start, index, 0, 0});
    }
    const QUuid second = state.stats[1].id;
    LearningObservation observation;
    observation.words = 12;
    observation.styleEdits = 2;
    ingest(observation, start);
    ASSERT_EQ(state.stats.size(), 3000u);
    EXPECT_EQ(state.stats.front().id, second);
    EXPECT_EQ(state.stats.back().words, 12);
    EXPECT_EQ(state.stats.back().styleEdits, 2);
}

TEST_F(LearningPolicyEvidence, NewPairsStartOnTrialWithTheWeightOfTheirOrigin)
{
    ingest(correcting("teh", "the"), start);
    LearningObservation rewrite = correcting("colour", "color", LearningOrigin::refinement);
    ingest(rewrite, start);
    const LearnedItem& own = item("teh", "the");
    EXPECT_EQ(own.status, LearnedItemStatus::trial);
    EXPECT_DOUBLE_EQ(own.evidence, 1.0);
    EXPECT_EQ(own.dictations, 1);
    EXPECT_EQ(own.days, QStringList {"2025-03-07"});
    EXPECT_EQ(own.language, "en");
    EXPECT_DOUBLE_EQ(item("colour", "color").evidence, 0.6);
}

TEST_F(LearningPolicyEvidence, TheSamePairTwiceInOneDictationCountsTwiceOnOneDay)
{
    LearningObservation observation = correcting("teh", "the");
    observation.corrections.append(observation.corrections.front());
    ingest(observation, start);
    EXPECT_EQ(item("teh", "the").dictations, 2);
    EXPECT_EQ(item("teh", "the").days.size(), 1);
}

TEST_F(LearningPolicyEvidence, OnlyTheLastEightDaysOfSupportAreKept)
{
    for (int index = 0; index < 9; ++index) {
        ingest(correcting("teh", "the"), start.addSecs(index * secondsPerDay));
    }
    const QStringList days = item("teh", "the").days;
    ASSERT_EQ(days.size(), 8);
    EXPECT_EQ(days.front(), "2025-03-08");
    EXPECT_EQ(days.back(), "2025-03-15");
}

TEST_F(LearningPolicyEvidence, AnOwnEditMakesARewritePairYoursAndShortensItsWay)
{
    ingest(correcting("colour", "color", LearningOrigin::refinement), start);
    EXPECT_EQ(LearningPolicy::requiredDictations(item("colour", "color")), 4);
    ingest(correcting("colour", "color"), start);
    EXPECT_EQ(item("colour", "color").origin, LearningOrigin::yourEdit);
    EXPECT_EQ(LearningPolicy::requiredDictations(item("colour", "color")), 3);
    ingest(correcting("colour", "color", LearningOrigin::refinement), start);
    EXPECT_EQ(item("colour", "color").origin, LearningOrigin::yourEdit);
}

TEST(LearningPolicy, RequiredDictationsGrowForRewritesAndWordSwaps)
{
    struct Case {
        LearningOrigin origin;
        std::optional<bool> isWordSwap;
        qint64 required;
    };
    for (const Case& test : std::vector<Case> {{LearningOrigin::yourEdit, std::nullopt, 3},
                                               {LearningOrigin::yourEdit, false, 3},
                                               {LearningOrigin::refinement, std::nullopt, 4},
                                               {LearningOrigin::yourEdit, true, 5},
                                               {LearningOrigin::refinement, true, 6}}) {
        LearnedItem item(LearnedItemKind::correction, "teh", "the", "en", test.origin, start);
        item.isWordSwap = test.isWordSwap;
        EXPECT_EQ(LearningPolicy::requiredDictations(item), test.required);
    }
}

TEST_F(LearningPolicyEvidence, ACorrectionTakesEffectAfterEnoughEditsOrOnASecondDay)
{
    const std::vector<std::optional<QString>> progress {
        "Takes effect after 2 more matching edits.",
        "Takes effect after one more matching edit.",
        "Takes effect when seen on another day, or after 2 more matching edits.",
        "Takes effect when seen on another day, or after one more matching edit.",
    };
    for (const std::optional<QString>& expected : progress) {
        ingest(correcting("teh", "the"), start);
        EXPECT_EQ(item("teh", "the").status, LearnedItemStatus::trial);
        EXPECT_EQ(LearningPolicy::progressDescription(item("teh", "the")), expected);
    }
    ingest(correcting("teh", "the"), start);
    EXPECT_EQ(item("teh", "the").status, LearnedItemStatus::active);
    EXPECT_EQ(item("teh", "the").updatedAt, start);
    EXPECT_EQ(LearningPolicy::progressDescription(item("teh", "the")), std::nullopt);

    ingest(correcting("recieve", "receive"), start);
    ingest(correcting("recieve", "receive"), start);
    ingest(correcting("recieve", "receive"), start.addSecs(secondsPerDay));
    EXPECT_EQ(item("recieve", "receive").status, LearnedItemStatus::active);
}

TEST_F(LearningPolicyEvidence, ACompetingSpellingHalvesTheOtherPairs)
{
    ingest(correcting("teh", "the"), start);
    ingest(correcting("teh", "tea"), start.addSecs(3'888'000));
    const LearnedItem& first = item("teh", "the");
    EXPECT_EQ(first.contradictions, 1);
    EXPECT_DOUBLE_EQ(first.evidence, 0.25);
    EXPECT_EQ(first.lastSeen, start);
    EXPECT_EQ(first.updatedAt, start.addSecs(3'888'000));
    EXPECT_EQ(item("teh", "tea").contradictions, 0);
}

TEST_F(LearningPolicyEvidence, AWordSwapWithAContradictionIsOnHoldUntilSixDictations)
{
    LearningObservation swap = correcting("their", "there", LearningOrigin::yourEdit, true);
    ingest(swap, start);
    state.items.front().contradictions = 1;
    for (int count = 2; count <= 5; ++count) {
        ingest(swap, start);
        EXPECT_EQ(LearningPolicy::progressDescription(item("their", "there")),
                  "On hold: you kept the original wording in a later dictation.");
    }
    ingest(swap, start.addSecs(secondsPerDay));
    EXPECT_EQ(item("their", "there").status, LearnedItemStatus::active);
    EXPECT_EQ(item("their", "there").isWordSwap, true);
}

TEST_F(LearningPolicyEvidence, EventsChangeEvidenceAndCountsOfLiveItemsOnly)
{
    ingest(correcting("teh", "the"), start);
    ingest(correcting("colour", "color"), start);
    ingest(correcting("recieve", "receive"), start);
    const QUuid confirmedID = item("teh", "the").id;
    const QUuid revertedID = item("colour", "color").id;
    const QUuid retiredID = item("recieve", "receive").id;
    for (LearnedItem& stored : state.items) {
        if (stored.id == retiredID) {
            stored.status = LearnedItemStatus::retired;
            stored.retiredReason = sentence(RetiredReason::undoneTwice);
        }
    }
    LearningObservation events;
    events.confirmed = {confirmedID, retiredID, QUuid::createUuid()};
    events.trialConfirmed = {confirmedID};
    events.reverted = {revertedID};
    const QDateTime later = start.addSecs(3'888'000);
    ingest(events, later);

    EXPECT_EQ(item("teh", "the").confirmations, 1);
    EXPECT_DOUBLE_EQ(item("teh", "the").evidence, 0.8);
    EXPECT_EQ(item("teh", "the").lastSeen, later);
    EXPECT_EQ(item("colour", "color").reverts, 1);
    EXPECT_DOUBLE_EQ(item("colour", "color").evidence, 0.25);
    EXPECT_EQ(item("recieve", "receive").confirmations, 0);
    EXPECT_EQ(item("recieve", "receive").updatedAt, start);
}

TEST(LearningPolicy, RefreshRetiresByTheFirstRuleThatApplies)
{
    const QDateTime now = start;
    struct Case {
        const char* what;
        LearnedItemStatus status;
        std::function<void(LearnedItem&)> set;
        std::optional<RetiredReason> reason;
    };
    const std::vector<Case> cases {
        {"removed by the user", LearnedItemStatus::trial, [](LearnedItem& item) { item.removedByUser = true; },
         RetiredReason::removedByUser},
        {"active undone twice", LearnedItemStatus::active, [](LearnedItem& item) { item.reverts = 2; },
         RetiredReason::undoneTwice},
        {"active undone once", LearnedItemStatus::active, [](LearnedItem& item) { item.reverts = 1; }, std::nullopt},
        {"active misfiring more than confirmed", LearnedItemStatus::active,
         [](LearnedItem& item) {
             item.misfires = 2;
             item.confirmations = 1;
         },
         RetiredReason::misfired},
        {"trial contradicted at least as often as confirmed", LearnedItemStatus::trial,
         [](LearnedItem& item) {
             item.contradictions = 2;
             item.confirmations = 1;
         },
         RetiredReason::originalKept},
        {"trial confirmed more than contradicted", LearnedItemStatus::trial,
         [](LearnedItem& item) {
             item.contradictions = 2;
             item.confirmations = 3;
             item.dictations = 1;
         },
         std::nullopt},
        {"trial misfiring twice", LearnedItemStatus::trial, [](LearnedItem& item) { item.misfires = 2; },
         RetiredReason::misfired},
        {"not seen for 181 days", LearnedItemStatus::active,
         [&](LearnedItem& item) {
             item.evidence = 1.0;
             item.lastSeen = item.updatedAt = now.addSecs(-181 * secondsPerDay);
         },
         RetiredReason::notSeenForSixMonths},
        {"not seen for 181 days but strong", LearnedItemStatus::active,
         [&](LearnedItem& item) {
             item.evidence = 30.0;
             item.lastSeen = item.updatedAt = now.addSecs(-181 * secondsPerDay);
         },
         std::nullopt},
    };
    for (const Case& test : cases) {
        LearningState state;
        LearnedItem item(LearnedItemKind::correction, "teh", "the", "en", LearningOrigin::yourEdit, now);
        item.status = test.status;
        test.set(item);
        state.items.push_back(item);
        LearningPolicy::refreshStatuses(state, now);
        const LearnedItem& after = state.items.front();
        if (test.reason) {
            EXPECT_EQ(after.status, LearnedItemStatus::retired) << test.what;
            EXPECT_EQ(after.retiredReason, sentence(*test.reason)) << test.what;
            EXPECT_EQ(after.updatedAt, now) << test.what;
        } else {
            EXPECT_NE(after.status, LearnedItemStatus::retired) << test.what;
        }
    }
}

TEST_F(LearningPolicyEvidence, APairAbsentForSixMonthsComesBackOnTrialWithItsHistory)
{
    for (int index = 0; index < 3; ++index) {
        ingest(correcting("teh", "the"), start.addSecs(index * secondsPerDay));
    }
    ASSERT_EQ(item("teh", "the").status, LearnedItemStatus::active);
    const QDateTime absent = start.addSecs(400 * secondsPerDay);
    LearningPolicy::refreshStatuses(state, absent);
    ASSERT_EQ(item("teh", "the").retiredReason, sentence(RetiredReason::notSeenForSixMonths));
    state.items.front().reverts = 1;

    ingest(correcting("teh", "the"), absent);
    const LearnedItem& revived = item("teh", "the");
    // Back on trial with its four dictations on four days, which promote it at once.
    EXPECT_EQ(revived.status, LearnedItemStatus::active);
    EXPECT_EQ(revived.retiredReason, std::nullopt);
    EXPECT_EQ(revived.reverts, 0);
    EXPECT_EQ(revived.dictations, 4);
    EXPECT_EQ(revived.days.size(), 4);
}

TEST_F(LearningPolicyEvidence, PairsRetiredForOtherReasonsOrRemovedStayRetired)
{
    ingest(correcting("teh", "the"), start);
    ingest(correcting("colour", "color"), start);
    state.items[0].status = LearnedItemStatus::retired;
    state.items[0].retiredReason = sentence(RetiredReason::undoneTwice);
    state.items[1].status = LearnedItemStatus::retired;
    state.items[1].removedByUser = true;
    state.items[1].retiredReason = sentence(RetiredReason::notSeenForSixMonths);
    const LearningState before = state;
    ingest(correcting("teh", "the"), start.addSecs(secondsPerDay));
    ingest(correcting("colour", "color"), start.addSecs(secondsPerDay));
    EXPECT_EQ(state.items, before.items);
}

TEST_F(LearningPolicyEvidence, ATermOnHoldAfterAMisfireIsRetiredByTheSecond)
{
    ingest(correcting("kubernetis", "Kubernetes"), start);
    const auto term = [&]() -> const LearnedItem& {
        return *std::find_if(state.items.begin(), state.items.end(),
                             [](const LearnedItem& item) { return item.kind == LearnedItemKind::term; });
    };
    EXPECT_EQ(term().heard, "kubernetes");
    EXPECT_DOUBLE_EQ(term().evidence, 1.0);
    LearningObservation misfire;
    misfire.hintMisfires = {term().id};
    ingest(misfire, start);
    EXPECT_EQ(LearningPolicy::progressDescription(term()), "On hold: it appeared where you had not said it.");
    for (int index = 0; index < 3; ++index) {
        ingest(correcting("kubernetis", "Kubernetes"), start.addSecs(index * secondsPerDay));
    }
    EXPECT_EQ(term().status, LearnedItemStatus::trial);
    ingest(misfire, start);
    EXPECT_EQ(term().status, LearnedItemStatus::retired);
    EXPECT_EQ(term().retiredReason, sentence(RetiredReason::misfired));
}

TEST_F(LearningPolicyEvidence, AWordSwapSupportsNoTerm)
{
    ingest(correcting("their", "There", LearningOrigin::yourEdit, true), start);
    ASSERT_EQ(state.items.size(), 1u);
    EXPECT_EQ(state.items.front().kind, LearnedItemKind::correction);
}
