#include "Services/Knowledge/KnowledgeProbation.h"
#include "Services/Knowledge/KnowledgeSignal.h"
#include "Services/Knowledge/SuggestionOutcome.h"

#include <gtest/gtest.h>

namespace {

KnowledgeSignal signalOf(KnowledgeSignal::Tally previous, KnowledgeSignal::Tally current)
{
    KnowledgeSignal signal;
    signal.previous = previous;
    signal.current = current;
    return signal;
}

SuggestionOutcome outcome(const QString& taken, std::optional<QString> sent, bool asked)
{
    return SuggestionOutcome {"See you Friday.", taken, std::nullopt, std::move(sent), asked, false, {}};
}

}

TEST(KnowledgeSignal, DropsAtAFallOfPointThreeOverThreeDraftsEach)
{
    struct Case {
        const char* what;
        KnowledgeSignal signal;
        bool dropped;
    };
    const std::vector<Case> cases = {
        {"mean 1.0 to 0.5", signalOf({3.0, 3}, {2.0, 4}), true},
        {"mean 1.0 to 0.75", signalOf({3.0, 3}, {3.0, 4}), false},
        {"only 2 current drafts", signalOf({10.0, 10}, {0.0, 2}), false},
        {"only 2 previous drafts", signalOf({2.0, 2}, {0.0, 5}), false},
        {"a rise", signalOf({0.0, 3}, {3.0, 3}), false},
        {"nothing recorded", KnowledgeSignal(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.signal.hasDropped(), c.dropped) << c.what;
    }
    EXPECT_EQ(KnowledgeSignal::Tally().mean(), std::nullopt);
    EXPECT_EQ((KnowledgeSignal::Tally {1.5, 2}).mean(), 0.75);
}

TEST(KnowledgeSignal, ScoresOfOutcomes)
{
    struct Case {
        const char* what;
        SuggestionOutcome outcome;
        std::optional<double> score;
    };
    const std::vector<Case> cases = {
        {"taken unchanged", outcome("See you Friday.", "See you Friday.", false), 1.0},
        {"taken, nothing known of what was sent", outcome("See you Friday.", std::nullopt, false), 1.0},
        {"taken and edited", outcome("See you Friday.", "See you Monday.", false), 0.5},
        {"taken and deleted", outcome("See you Friday.", " ", false), 0.0},
        {"asked for and turned down", outcome("", std::nullopt, true), 0.0},
        {"offered and not taken", outcome("", std::nullopt, false), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeSignal::score(c.outcome), c.score) << c.what;
    }
}

TEST(KnowledgeSignal, AChangeStartsANewTally)
{
    KnowledgeSignal signal;
    signal.record(1.0);
    signal.record(0.5);
    EXPECT_EQ(signal.current, (KnowledgeSignal::Tally {1.5, 2}));

    signal.changed();
    EXPECT_EQ(signal.previous, (KnowledgeSignal::Tally {1.5, 2}));
    EXPECT_EQ(signal.current, KnowledgeSignal::Tally());

    signal.changed();
    EXPECT_EQ(signal.previous, (KnowledgeSignal::Tally {1.5, 2})) << "an empty tally never replaces the previous";
    EXPECT_EQ(signal.current, KnowledgeSignal::Tally());
}

TEST(KnowledgeProbation, WonAndLost)
{
    KnowledgeProbation trial;
    trial.wins = 1;
    trial.losses = 2;
    EXPECT_TRUE(trial.isLost());
    EXPECT_FALSE(trial.isWon());
    trial.wins = 2;
    trial.losses = 0;
    EXPECT_TRUE(trial.isWon());
    EXPECT_FALSE(trial.isLost());
}
