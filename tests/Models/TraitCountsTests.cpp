#include "Models/LevelTrial.h"
#include "Models/TraitCounts.h"
#include "Support/StoredDates.h"

#include <gtest/gtest.h>

namespace {

const QDateTime start = storedDate(815'000'000);
const QDateTime after45Days = start.addSecs(3'888'000);
const QString yes = QStringLiteral("yes");
const QString no = QStringLiteral("no");

}

TEST(TraitCounts, FadingHalvesEvery45DaysAndNeverMovesBack)
{
    const TraitCounts counts(start, {{yes, 4}, {no, 0.06}});
    const TraitCounts halved = counts.faded(after45Days);
    EXPECT_DOUBLE_EQ(halved.counts.at(yes), 2);
    EXPECT_DOUBLE_EQ(halved.counts.at(no), 0.03) << "fading removes no key, however small";
    EXPECT_EQ(halved.updatedAt, after45Days);
    EXPECT_DOUBLE_EQ(counts.faded(start.addSecs(2 * 3'888'000)).counts.at(yes), 1);

    EXPECT_EQ(counts.faded(start), counts);
    EXPECT_EQ(counts.faded(start.addDays(-3)), counts) << "an earlier time changes nothing, the date included";
}

TEST(TraitCounts, AddFadesAddsAndTrims)
{
    TraitCounts empty(start);
    empty.add(yes, 1, after45Days);
    EXPECT_EQ(empty, TraitCounts(after45Days, {{yes, 1}}));

    TraitCounts earlier(after45Days);
    earlier.add(yes, 1, start);
    EXPECT_EQ(earlier.updatedAt, after45Days) << "the later stored time stays";

    TraitCounts small(start, {{yes, 0.08}});
    small.add(no, 0.01, start.addSecs(3'888'000));
    EXPECT_EQ(small.counts, (std::map<QString, double> {{no, 0.01}}))
        << "a key faded below 0.05 goes at the next add of another key; the added key stays however small";
}

TEST(TraitCounts, AddKeepsTheEightLargestCounts)
{
    std::map<QString, double> eight;
    for (int index = 0; index < 8; ++index) {
        eight.emplace(QStringLiteral("v%1").arg(index), 2 + index);
    }
    TraitCounts smallNinth(start, eight);
    smallNinth.add(QStringLiteral("new"), 1, start);
    EXPECT_EQ(smallNinth.counts, eight) << "a ninth key below the eight others drops that very key";

    TraitCounts largeNinth(start, eight);
    largeNinth.add(QStringLiteral("new"), 100, start);
    EXPECT_EQ(largeNinth.counts.size(), 8u);
    EXPECT_FALSE(largeNinth.counts.contains(QStringLiteral("v0"))) << "the smallest of the others goes";
    EXPECT_EQ(largeNinth.counts.at(QStringLiteral("new")), 100);
}

TEST(TraitCounts, SubtractingFloorsAtZeroAndDropsSmallCounts)
{
    const TraitCounts mine(start, {{yes, 3}, {no, 1}});
    const TraitCounts other(after45Days, {{yes, 1}, {no, 2}, {QStringLiteral("maybe"), 1}});
    const TraitCounts left = mine.subtracting(other);
    EXPECT_EQ(left, TraitCounts(start, {{yes, 2}})) << "neither side is faded; keys only in the other do not appear";
}

TEST(TraitCounts, SharesIntervalsAndTheTopValue)
{
    const TraitCounts counts(start, {{yes, 3}, {no, 1}});
    EXPECT_EQ(counts.evidence(), 4);
    EXPECT_DOUBLE_EQ(counts.probability(yes, true, 2), 4.0 / 6.0);
    const TraitCounts lengths(start, {{QStringLiteral("short"), 3}, {QStringLiteral("medium"), 1}});
    EXPECT_DOUBLE_EQ(lengths.probability(QStringLiteral("long"), false, 3), 0.5 / 5.5);

    struct Case {
        const char* what;
        TraitCounts counts;
        double share, lower, upper;
    };
    const Case cases[] = {
        {"no counts", TraitCounts(start), 0.5, 0.0251, 0.9749},
        {"3 yes, 1 no", counts, 0.6667, 0.3736, 0.9598},
        {"3 yes alone", TraitCounts(start, {{yes, 3}}), 0.8, 0.5314, 1},
    };
    for (const Case& c : cases) {
        const auto [lower, upper] = c.counts.interval(yes, true, 2);
        EXPECT_NEAR(c.counts.probability(yes, true, 2), c.share, 5e-5) << c.what;
        EXPECT_NEAR(lower, c.lower, 5e-5) << c.what;
        EXPECT_NEAR(upper, c.upper, 5e-5) << c.what;
    }

    EXPECT_EQ(TraitCounts::categories(false, 0), 2);
    EXPECT_EQ(TraitCounts::categories(false, 1), 2);
    EXPECT_EQ(TraitCounts::categories(false, 4), 5);
    EXPECT_EQ(TraitCounts::categories(true, 7), 2);

    const TraitCounts tied(start,
                           {{QStringLiteral("medium"), 2}, {QStringLiteral("long"), 2}, {QStringLiteral("short"), 1}});
    EXPECT_EQ(tied.top(), std::pair(QStringLiteral("long"), 2.0)) << "among equal counts the first in order";
    EXPECT_FALSE(TraitCounts(start).top());
}

TEST(TraitCounts, StoredFormHoldsTheCountsAndTheirDate)
{
    const TraitCounts counts(start, {{yes, 3.5}, {no, 0.25}});
    const Json::json json = counts;
    EXPECT_EQ(json, Json::json::parse(R"({"counts":{"no":0.25,"yes":3.5},"updatedAt":815000000})"));
    EXPECT_EQ(json.get<TraitCounts>(), counts);
    EXPECT_EQ(Json::json::parse(R"({"counts":{"yes":3},"updatedAt":1.0})").get<TraitCounts>().counts.at(yes), 3)
        << "integral numbers read with or without a fraction";
    EXPECT_THROW(Json::json::parse(R"({"counts":{"yes":3}})").get<TraitCounts>(), Json::json::exception);
    EXPECT_THROW(Json::json::parse(R"({"counts":{"yes":"3"},"updatedAt":1})").get<TraitCounts>(),
                 Json::json::exception);
}

TEST(LevelTrial, FadesLikeCountsAndRoundTrips)
{
    const LevelTrial trial(start, 4, 1);
    const LevelTrial faded = trial.faded(after45Days);
    EXPECT_DOUBLE_EQ(faded.wins, 2);
    EXPECT_DOUBLE_EQ(faded.losses, 0.5);
    EXPECT_DOUBLE_EQ(faded.predictions(), 2.5);
    EXPECT_EQ(faded.updatedAt, after45Days);
    EXPECT_EQ(trial.faded(start.addDays(-1)), trial);

    const Json::json json = trial;
    EXPECT_EQ(json, Json::json::parse(R"({"wins":4,"losses":1,"updatedAt":815000000})"));
    EXPECT_EQ(json.get<LevelTrial>(), trial);
    EXPECT_THROW(Json::json::parse(R"({"wins":4,"updatedAt":1})").get<LevelTrial>(), Json::json::exception);
}
