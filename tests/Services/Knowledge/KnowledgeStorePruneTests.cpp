#include "KnowledgeStoreTestValues.h"

#include <functional>
#include <gtest/gtest.h>

using namespace KnowledgeStoreTestValues;

namespace {

constexpr qint64 days180 = 15552000;
constexpr qint64 days60 = 5184000;
constexpr qint64 days30 = 2592000;

KnowledgeEntry plainConfirmed(int number, qint64 confirmations = 1)
{
    return note(number, KnowledgeKind::topic, QString("Topic %1").arg(number), QString("Note %1.").arg(number),
                confirmations);
}

KnowledgeTension tension(const QDateTime& date)
{
    return {uuid(90),
            "Drinks tea.",
            "a:mail|chat",
            std::nullopt,
            QString("Mail"),
            InterfaceSurface::chat,
            date,
            KnowledgeSource::typed,
            EvidenceCause::message,
            std::nullopt,
            4,
            now};
}

KnowledgeProbation trial(const QDateTime& since)
{
    return {QString("Topic"), QString("Earlier."), std::nullopt, KnowledgeKind::topic, QStringList(), since, 1, 1,
            std::nullopt};
}

}

TEST(KnowledgeStorePrune, LimitsHoldToTheSecond)
{
    struct Case {
        const char* what;
        std::function<void(KnowledgeEntry&)> make;
        // Whether what the case is about is still there.
        std::function<bool(const std::vector<KnowledgeEntry>&)> kept;
        bool changed;
    };
    const auto noteKept = [](const std::vector<KnowledgeEntry>& notes) { return !notes.empty(); };
    const auto tensionKept = [](const std::vector<KnowledgeEntry>& notes) { return notes.at(0).tensions.size() == 1; };
    const auto trialKept = [](const std::vector<KnowledgeEntry>& notes) { return notes.at(0).probation.has_value(); };
    const std::vector<Case> cases = {
        {"confirmed 180 days ago", [](KnowledgeEntry& note) { note.confirmed = secondsBefore(days180); }, noteKept,
         false},
        {"confirmed a second earlier", [](KnowledgeEntry& note) { note.confirmed = secondsBefore(days180 + 1); },
         noteKept, true},
        {"older but strong enough",
         [](KnowledgeEntry& note) {
             note.confirmed = daysBefore(200);
             note.confirmations = 2;
         },
         noteKept, false},
        {"with no confirmation and no help",
         [](KnowledgeEntry& note) {
             note.confirmed = secondsBefore(days180 + 1);
             note.confirmations = 0;
         },
         noteKept, true},
        {"confirmed in the future", [](KnowledgeEntry& note) { note.confirmed = now.addYears(2); }, noteKept, false},
        {"a disagreement 60 days old", [](KnowledgeEntry& note) { note.tensions = {tension(secondsBefore(days60))}; },
         tensionKept, false},
        {"a disagreement a second older, seen again now",
         [](KnowledgeEntry& note) { note.tensions = {tension(secondsBefore(days60 + 1))}; }, tensionKept, true},
        {"a trial 30 days old", [](KnowledgeEntry& note) { note.probation = trial(secondsBefore(days30)); }, trialKept,
         false},
        {"a trial a second older", [](KnowledgeEntry& note) { note.probation = trial(secondsBefore(days30 + 1)); },
         trialKept, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        KnowledgeEntry pruned = plainConfirmed(1);
        test.make(pruned);
        auto store = KnowledgeStoreTestValues::store({pruned});

        EXPECT_EQ(store->prune(now), test.changed);
        EXPECT_EQ(test.kept(store->base().entries), !test.changed);
        EXPECT_FALSE(store->prune(now));
    }
}

TEST(KnowledgeStorePrune, LinksToNotesThatAreGoneAreDropped)
{
    KnowledgeEntry faded = plainConfirmed(1);
    faded.confirmed = daysBefore(181);
    KnowledgeEntry split = plainConfirmed(2);
    split.overrides = {uuid(1), uuid(3), uuid(7)};
    auto store = KnowledgeStoreTestValues::store({faded, split, plainConfirmed(3)});

    EXPECT_TRUE(store->prune(now));

    ASSERT_EQ(store->base().entries.size(), 2u);
    EXPECT_EQ(store->base().entries[0].overrides, std::vector<QUuid> {uuid(3)});
}

TEST(KnowledgeStorePrune, TheWeakestBeyond400Go)
{
    std::vector<KnowledgeEntry> notes;
    for (int number = 1; number <= 400; ++number) {
        notes.push_back(plainConfirmed(number, 2));
    }
    notes[0].confirmations = 1;
    notes[5].confirmations = 3;
    auto full = KnowledgeStoreTestValues::store(notes);
    EXPECT_FALSE(full->prune(now));
    EXPECT_EQ(full->base().entries, notes);

    notes.push_back(plainConfirmed(401, 2));
    auto over = KnowledgeStoreTestValues::store(notes);
    EXPECT_TRUE(over->prune(now));

    std::vector<QUuid> expected {uuid(6)};
    for (int number = 2; number <= 400; ++number) {
        if (number != 6) {
            expected.push_back(uuid(number));
        }
    }
    expected.push_back(uuid(401));
    EXPECT_EQ(idsOf(over->base().entries), expected);
    EXPECT_FALSE(over->prune(now));

    // Among equals, the later ones go.
    notes[0].confirmations = 2;
    auto equal = KnowledgeStoreTestValues::store(notes);
    EXPECT_TRUE(equal->prune(now));
    EXPECT_EQ(equal->base().entries.back().id, uuid(400));
}
