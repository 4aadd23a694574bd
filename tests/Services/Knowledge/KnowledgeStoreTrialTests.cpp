#include "KnowledgeStoreTestValues.h"

#include <gtest/gtest.h>

using namespace KnowledgeStoreTestValues;
using KnowledgeLearningTestValues::outcome;
using Verdict = KnowledgeProbationCheck::Verdict;

namespace {

const QString espresso = "Drinks espresso.";

// Changed a day ago from "Coffee" (a habit, "Drinks coffee.", general, alias "Kaffe") to a
// preference for espresso for Anna, and on trial since.
KnowledgeEntry onTrial(std::optional<QString> earlierText = QString("Drinks coffee."))
{
    KnowledgeEntry changed = note(1, KnowledgeKind::preference, "Espresso", espresso, 3);
    changed.aliases = {"Ristretto"};
    changed.scope = KnowledgeScope {KnowledgeScope::Kind::person, "Anna", std::nullopt};
    changed.helped = 2;
    changed.misled = 1;
    changed.signal.current = {2.0, 2};
    changed.probation = KnowledgeProbation {
        QString("Coffee"), earlierText, std::nullopt, KnowledgeKind::habit, QStringList {"Kaffe"}, daysBefore(1), 0, 0,
        std::nullopt};
    return changed;
}

WrittenMessage withSuggestions(std::vector<SuggestionOutcome> suggestions, const QDateTime& date = now)
{
    WrittenMessage written = message("Mail", std::nullopt, date);
    written.suggestions = std::move(suggestions);
    return written;
}

SuggestionOutcome taken(const std::vector<QUuid>& notes, const std::optional<QString>& sent = std::nullopt)
{
    return outcome("See you at 9", "See you at 9", sent, notes);
}

}

TEST(KnowledgeStoreTrials, SuggestionsAreScoredOnTheNotesBehindThem)
{
    struct Case {
        const char* what;
        std::vector<WrittenMessage> messages;
        KnowledgeSignal::Tally current;
    };
    const std::vector<Case> cases = {
        {"taken", {withSuggestions({taken({uuid(1)})})}, {1.0, 1}},
        {"taken and edited", {withSuggestions({taken({uuid(1)}, "See you at 10")})}, {0.5, 1}},
        {"taken and deleted", {withSuggestions({taken({uuid(1)}, " \n")})}, {0.0, 1}},
        {"turned down unasked", {withSuggestions({outcome("See you", {}, {}, {uuid(1)})})}, {}},
        {"the same note twice in one suggestion", {withSuggestions({taken({uuid(1), uuid(1)})})}, {1.0, 1}},
        {"two suggestions of one message", {withSuggestions({taken({uuid(1)}), taken({uuid(1)})})}, {2.0, 2}},
        {"written before the note changed", {withSuggestions({taken({uuid(1)})}, daysBefore(2))}, {}},
        {"written as the note changed", {withSuggestions({taken({uuid(1)})}, daysBefore(1))}, {1.0, 1}},
        {"a note that does not exist", {withSuggestions({taken({uuid(7)})})}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        auto store = KnowledgeStoreTestValues::store({note(1, KnowledgeKind::habit, "Coffee", "Drinks coffee.")});

        EXPECT_TRUE(store->recordSignal(test.messages).empty());

        EXPECT_EQ(store->base().entries.at(0).signal.current, test.current);
    }
}

TEST(KnowledgeStoreTrials, OnlyTheDropItselfIsReported)
{
    KnowledgeEntry falling = onTrial();
    falling.signal.previous = {3.0, 3};
    KnowledgeEntry untried = falling;
    untried.id = uuid(2);
    untried.probation.reset();
    KnowledgeEntry fallenBefore = falling;
    fallenBefore.id = uuid(3);
    fallenBefore.signal.current = {0.0, 3};
    auto store = KnowledgeStoreTestValues::store({falling, untried, fallenBefore});
    SuggestionOutcome asked = outcome("See you", {}, {}, {uuid(3), uuid(2), uuid(1)});
    asked.asked = true;

    EXPECT_EQ(store->recordSignal({withSuggestions({asked}), withSuggestions({asked})}), std::vector<QUuid> {uuid(1)});

    EXPECT_EQ(store->base().entries[0].signal.current, (KnowledgeSignal::Tally {2.0, 4}));
    EXPECT_TRUE(store->base().entries[1].signal.hasDropped());
    EXPECT_TRUE(store->recordSignal({withSuggestions({asked})}).empty());
}

TEST(KnowledgeStoreTrials, EvenVerdictsOnlyMarkTheCheck)
{
    auto store = KnowledgeStoreTestValues::store({onTrial()});

    EXPECT_FALSE(store->settle(uuid(1), Verdict::even, now));
    EXPECT_FALSE(store->settle(uuid(1), Verdict::even, now));

    const KnowledgeEntry& settled = store->base().entries.at(0);
    EXPECT_EQ(settled.probation->lastCheck, now);
    EXPECT_EQ(settled.probation->wins, 0);
    EXPECT_EQ(settled.probation->losses, 0);
    EXPECT_EQ(settled.text, espresso);
}

TEST(KnowledgeStoreTrials, TwoNewerVerdictsKeepTheChange)
{
    KnowledgeEntry once = onTrial();
    once.probation->losses = 1;
    auto store = KnowledgeStoreTestValues::store({once});

    EXPECT_FALSE(store->settle(uuid(1), Verdict::newer, now.addSecs(-60)));
    EXPECT_EQ(store->base().entries.at(0).probation->wins, 1);
    EXPECT_EQ(store->base().entries.at(0).probation->lastCheck, now.addSecs(-60));
    EXPECT_TRUE(store->settle(uuid(1), Verdict::newer, now));

    KnowledgeEntry expected = once;
    expected.probation.reset();
    EXPECT_EQ(store->base().entries.at(0), expected);
    EXPECT_FALSE(store->settle(uuid(1), Verdict::newer, now));
}

TEST(KnowledgeStoreTrials, TwoEarlierVerdictsBringTheEarlierWordingBack)
{
    KnowledgeEntry tried = onTrial();
    tried.probation->wins = 1;
    for (int version = 1; version <= 5; ++version) {
        tried.earlier.push_back({"Coffee", QString("Version %1.").arg(version), daysBefore(30 - version),
                                 daysBefore(29 - version), KnowledgeChangeReason::learned, std::nullopt});
    }
    auto store = KnowledgeStoreTestValues::store({tried});

    EXPECT_FALSE(store->settle(uuid(1), Verdict::earlier, now));
    EXPECT_TRUE(store->settle(uuid(1), Verdict::earlier, now));

    const KnowledgeEntry& reverted = store->base().entries.at(0);
    EXPECT_EQ(reverted.subject, "Coffee");
    EXPECT_EQ(reverted.text, "Drinks coffee.");
    EXPECT_EQ(reverted.kind, KnowledgeKind::habit);
    EXPECT_EQ(reverted.aliases, QStringList {"Kaffe"});
    EXPECT_EQ(reverted.scope, std::nullopt);
    EXPECT_EQ(reverted.changed, now);
    EXPECT_EQ(reverted.helped, 0);
    EXPECT_EQ(reverted.misled, 0);
    EXPECT_EQ(reverted.confirmations, 3);
    EXPECT_FALSE(reverted.probation.has_value());
    EXPECT_EQ(reverted.signal.previous, (KnowledgeSignal::Tally {2.0, 2}));
    EXPECT_EQ(reverted.signal.current, KnowledgeSignal::Tally());
    ASSERT_EQ(reverted.earlier.size(), 5u);
    EXPECT_EQ(reverted.earlier.front().text, "Version 2.");
    EXPECT_EQ(reverted.earlier.back(),
              (KnowledgeRevision {"Espresso", espresso, daysBefore(1), now, KnowledgeChangeReason::reverted,
                                  QString("Changed back after drafts with it came out further from what you sent")}));
}

TEST(KnowledgeStoreTrials, ANewNoteThatLosesItsTrialGoes)
{
    auto store = KnowledgeStoreTestValues::store({onTrial(std::nullopt), note(2, KnowledgeKind::habit, "Tea", "Tea.")});

    EXPECT_FALSE(store->settle(uuid(1), Verdict::earlier, now));
    EXPECT_TRUE(store->settle(uuid(1), Verdict::earlier, now));

    ASSERT_EQ(store->base().entries.size(), 1u);
    EXPECT_EQ(store->base().entries[0].id, uuid(2));
    EXPECT_FALSE(store->settle(uuid(2), Verdict::earlier, now));
    EXPECT_FALSE(store->settle(uuid(9), Verdict::earlier, now));
}
