#include "KnowledgeStoreTestValues.h"
#include "Services/Knowledge/KnowledgeConsolidation.h"

#include <gtest/gtest.h>

using namespace KnowledgeStoreTestValues;
using ConsolidationItem = KnowledgeConsolidation::Item;
using KnowledgeConsolidation::Pattern;

namespace {

// A habit note about tea with the disagreements, backed in the given apps on the given days.
KnowledgeEntry contested(int number, std::vector<KnowledgeTension> tensions,
                         const std::vector<std::pair<QString, double>>& backing = {})
{
    KnowledgeEntry note =
        KnowledgeStoreTestValues::note(number, KnowledgeKind::habit, QString("Habit%1").arg(number), "Drinks tea.");
    note.tensions = std::move(tensions);
    for (const auto& [app, daysAgo] : backing) {
        note.support.add(place(app), KnowledgeSource::typed, daysBefore(daysAgo));
    }
    return note;
}

KnowledgeEntry doubtful(KnowledgeEntry note)
{
    note.misled = 2;
    return note;
}

std::vector<QUuid> itemIDs(const std::vector<ConsolidationItem>& items)
{
    std::vector<QUuid> ids;
    for (const ConsolidationItem& item : items) {
        ids.push_back(item.entry.id);
    }
    return ids;
}

std::vector<ConsolidationItem> consolidationPlanOf(const std::vector<KnowledgeEntry>& notes, bool includesDictated, bool sweeps)
{
    return KnowledgeConsolidation::plan(notes, KnowledgeIndex(notes), includesDictated, sweeps, now);
}

}

TEST(KnowledgeConsolidation, PatternRawValuesAreExact)
{
    for (const Pattern pattern : KnowledgeConsolidation::allPatterns) {
        EXPECT_EQ(fromRaw<Pattern>(toRaw(pattern)), pattern);
    }
    EXPECT_EQ(toRaw(Pattern::changedOverTime), "changed over time");
    EXPECT_EQ(toRaw(Pattern::oneContext), "one place");
    for (const char* other : {"Noise", "one context", "changedOverTime", " unclear", ""}) {
        EXPECT_EQ(fromRaw<Pattern>(other), std::nullopt) << other;
    }
}

TEST(KnowledgeConsolidation, DueAndPattern)
{
    KnowledgeTension oldQuiet = tension(1, place("Mail"), 15);
    oldQuiet.lastSeen = daysBefore(31);
    KnowledgeTension oldLately = tension(1, place("Mail"), 15);
    oldLately.lastSeen = daysBefore(29);
    KnowledgeEntry remainderOnly = contested(1, {tension(1, place("Mail"), 5), tension(2, place("Slack"), 5)});
    KnowledgeSupport::Context folded;
    folded.key = "other";
    folded.first = daysBefore(2);
    folded.last = daysBefore(1);
    remainderOnly.support.other = folded;

    struct Case {
        const char* what;
        KnowledgeEntry note;
        bool due;
        Pattern pattern;
    };
    const std::vector<Case> cases = {
        {"no disagreement", contested(1, {}), false, Pattern::similar},
        {"seen twice, at once", contested(1, {tension(1, place("Mail"), 1, 2)}), true, Pattern::unclear},
        {"seen once, a day ago", contested(1, {tension(1, place("Mail"), 1)}), false, Pattern::unclear},
        {"seen once, 13 days ago", contested(1, {tension(1, place("Mail"), 13)}), false, Pattern::unclear},
        {"seen once, 15 days ago", contested(1, {tension(1, place("Mail"), 15)}), true, Pattern::unclear},
        {"seen once, quiet for 31 days", contested(1, {oldQuiet}), true, Pattern::noise},
        {"seen once, quiet for 29 days", contested(1, {oldLately}), true, Pattern::unclear},
        {"one place, backed elsewhere since", contested(1, {tension(1, place("Mail"), 5, 2)}, {{"Slack", 3}}), true,
         Pattern::oneContext},
        {"one place, backed elsewhere on the day", contested(1, {tension(1, place("Mail"), 5, 2)}, {{"Slack", 5}}),
         true, Pattern::oneContext},
        {"one place, backed elsewhere only before", contested(1, {tension(1, place("Mail"), 5, 2)}, {{"Slack", 6}}),
         true, Pattern::unclear},
        {"one place, backed only there", contested(1, {tension(1, place("Mail"), 5, 2)}, {{"Mail", 1}}), true,
         Pattern::unclear},
        {"two places, nothing since",
         contested(1, {tension(1, place("Mail"), 5), tension(2, place("Slack"), 4)}, {{"Notes", 9}}), true,
         Pattern::changedOverTime},
        {"two places, backed elsewhere since",
         contested(1, {tension(1, place("Mail"), 5), tension(2, place("Slack"), 4)}, {{"Notes", 4}}), true,
         Pattern::unclear},
        {"two places, backed in one of them since",
         contested(1, {tension(1, place("Mail"), 5), tension(2, place("Slack"), 4)}, {{"Slack", 1}}), true,
         Pattern::changedOverTime},
        {"two places, only the remainder since", remainderOnly, true, Pattern::changedOverTime},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(KnowledgeConsolidation::isDue(test.note, now), test.due);
        EXPECT_EQ(KnowledgeConsolidation::pattern(test.note, now), test.pattern);
    }
    EXPECT_EQ(
        KnowledgeConsolidation::weight(contested(1, {tension(1, place("Mail"), 1, 3), tension(2, place("Mail"), 1)})),
        4);
}

TEST(KnowledgeConsolidation, NoiseIsDueQuietAndSingle)
{
    KnowledgeTension quiet = tension(1, place("Mail"), 31);
    const std::vector<KnowledgeEntry> notes = {
        contested(1, {quiet}),
        contested(2, {tension(2, place("Mail"), 31, 2)}),
        contested(3, {tension(3, place("Mail"), 20)}),
        contested(4, {}),
        doubtful(contested(5, {quiet})),
    };

    EXPECT_EQ(KnowledgeConsolidation::noise(notes, now), (std::vector<QUuid> {uuid(1), uuid(5)}));
    const std::vector<ConsolidationItem> items = consolidationPlanOf(notes, true, false);
    EXPECT_EQ(itemIDs(items), (std::vector<QUuid> {uuid(2), uuid(3)}));
}

TEST(KnowledgeConsolidation, SimilarNotesShareKindAndScopeAndNameEachOther)
{
    const auto make = [](int number, KnowledgeKind kind, const QString& subject, qint64 confirmations,
                         const QStringList& aliases = {}) {
        KnowledgeEntry note =
            KnowledgeStoreTestValues::note(number, kind, subject, subject + " matters.", confirmations);
        note.aliases = aliases;
        return note;
    };
    const KnowledgeScope inMail {KnowledgeScope::Kind::place, "Mail", place("Mail").key};
    KnowledgeEntry scopedAtlas = make(9, KnowledgeKind::project, "Atlas", 9);
    scopedAtlas.scope = inMail;

    const KnowledgeEntry atlas = make(1, KnowledgeKind::project, "Atlas", 1, {"Billing rewrite"});
    const std::vector<KnowledgeEntry> candidates = {
        atlas,
        make(2, KnowledgeKind::project, "Atlas billing", 2),
        make(3, KnowledgeKind::project, "Billing rewrite plan", 5),
        make(4, KnowledgeKind::project, "Rewrite", 2), // only Atlas's names name it
        make(5, KnowledgeKind::topic, "Atlas", 7), // another kind
        scopedAtlas, // another scope
        make(6, KnowledgeKind::project, "Atlas launch", 2), // only its names name Atlas
        make(7, KnowledgeKind::project, "Atlas team", 1),
        make(8, KnowledgeKind::project, "Kestrel", 8),
    };
    const KnowledgeIndex index(candidates);
    QHash<QUuid, qsizetype> positions;
    for (qsizetype position = 0; position < qsizetype(candidates.size()); ++position) {
        positions.insert(candidates[position].id, position);
    }

    struct Case {
        const char* what;
        QSet<QUuid> excluding;
        std::vector<QUuid> similar;
    };
    const std::vector<Case> cases = {
        {"most confirmed first, ties in list order, at most 3", {}, {uuid(3), uuid(2), uuid(4)}},
        {"excluded notes are passed over", {uuid(3), uuid(2)}, {uuid(4), uuid(6), uuid(7)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(idsOf(KnowledgeConsolidation::similar(atlas, candidates, index, positions, test.excluding)),
                  test.similar);
    }

    // The scoped note finds only notes of its own scope.
    KnowledgeEntry alsoInMail = make(10, KnowledgeKind::project, "Atlas billing", 1);
    alsoInMail.scope = inMail;
    EXPECT_EQ(idsOf(KnowledgeConsolidation::similar(scopedAtlas, {atlas, alsoInMail}, index, positions, {})),
              std::vector<QUuid> {uuid(10)});
}

TEST(KnowledgeConsolidation, TenDueNotesMakeSixItemsAndNoSweep)
{
    std::vector<KnowledgeEntry> notes;
    for (int number = 1; number <= 10; ++number) {
        std::vector<KnowledgeTension> tensions;
        // Notes 1 to 4 have one disagreement each, 5 to 10 have two.
        for (int each = 0; each < (number <= 4 ? 1 : 2); ++each) {
            tensions.push_back(tension(100 + number * 10 + each, place("Mail"), 1, 2));
        }
        notes.push_back(contested(number, std::move(tensions)));
    }
    // A pair of look-alikes the sweep would find.
    notes.push_back(KnowledgeStoreTestValues::note(11, KnowledgeKind::project, "Atlas", "Billing.", 5));
    notes.push_back(KnowledgeStoreTestValues::note(12, KnowledgeKind::project, "Atlas billing", "Billing.", 2));

    const std::vector<ConsolidationItem> items = consolidationPlanOf(notes, true, true);

    EXPECT_EQ(itemIDs(items), (std::vector<QUuid> {uuid(5), uuid(6), uuid(7), uuid(8), uuid(9), uuid(10)}));
    EXPECT_EQ(items.front().pattern, Pattern::unclear);
}

TEST(KnowledgeConsolidation, FourDueNotesLeaveRoomForTwoSweepItems)
{
    std::vector<KnowledgeEntry> notes;
    for (int number = 1; number <= 4; ++number) {
        notes.push_back(contested(number, {tension(100 + number, place("Mail"), 1, 2)}));
    }
    const QStringList subjects = {"Atlas", "Kestrel", "Heron", "Osprey"};
    for (int pair = 0; pair < 4; ++pair) {
        notes.push_back(KnowledgeStoreTestValues::note(20 + pair * 2, KnowledgeKind::project, subjects[pair],
                                                       "Billing.", 10 - pair));
        notes.push_back(KnowledgeStoreTestValues::note(21 + pair * 2, KnowledgeKind::project,
                                                       subjects[pair] + " billing", "Billing.", 1));
    }

    const std::vector<ConsolidationItem> items = consolidationPlanOf(notes, true, true);

    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[4].entry.id, uuid(20));
    EXPECT_EQ(items[4].pattern, Pattern::similar);
    EXPECT_EQ(idsOf(items[4].similar), std::vector<QUuid> {uuid(21)});
    EXPECT_EQ(items[5].entry.id, uuid(22));
    EXPECT_EQ(consolidationPlanOf(notes, true, false).size(), 4u);
}

TEST(KnowledgeConsolidation, ADueNoteIsListedOnlyWithDueNotesBeforeIt)
{
    const std::vector<KnowledgeEntry> notes = {
        [] {
            KnowledgeEntry note = contested(1, {tension(101, place("Mail"), 1, 2)});
            note.subject = "Atlas";
            return note;
        }(),
        [] {
            KnowledgeEntry note = contested(2, {tension(102, place("Mail"), 1, 2), tension(103, place("Mail"), 1)});
            note.subject = "Atlas billing";
            return note;
        }(),
    };

    const std::vector<ConsolidationItem> items = consolidationPlanOf(notes, true, true);

    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].entry.id, uuid(2));
    EXPECT_EQ(idsOf(items[0].similar), std::vector<QUuid> {uuid(1)});
    EXPECT_TRUE(items[1].similar.empty());
}

TEST(KnowledgeConsolidation, DictatedNotesAndDisagreementsOnlyWhenAllowed)
{
    KnowledgeEntry dictatedNote = contested(1, {tension(101, place("Mail"), 1, 2)});
    dictatedNote.subject = "Atlas billing";
    dictatedNote.learnedFromDictation = true;
    KnowledgeTension spoken = tension(102, place("Mail"), 1, 2);
    spoken.source = KnowledgeSource::dictated;
    KnowledgeEntry typedNote = contested(2, {spoken});
    typedNote.subject = "Atlas";
    KnowledgeEntry mixed = contested(3, {spoken, tension(103, place("Slack"), 20)});
    const std::vector<KnowledgeEntry> notes = {dictatedNote, typedNote, mixed};

    const std::vector<ConsolidationItem> withoutDictation = consolidationPlanOf(notes, false, true);
    ASSERT_EQ(itemIDs(withoutDictation), std::vector<QUuid> {uuid(3)});
    EXPECT_EQ(withoutDictation[0].entry.tensions, std::vector<KnowledgeTension> {mixed.tensions[1]});

    const std::vector<ConsolidationItem> withDictation = consolidationPlanOf(notes, true, true);
    EXPECT_EQ(itemIDs(withDictation), (std::vector<QUuid> {uuid(3), uuid(1), uuid(2)}));
    EXPECT_EQ(idsOf(withDictation[1].similar), std::vector<QUuid> {uuid(2)});
}

TEST(KnowledgeConsolidation, DoubtfulNotesAreNeverPlanned)
{
    KnowledgeEntry doubted = doubtful(contested(1, {tension(101, place("Mail"), 1, 2)}));
    doubted.subject = "Atlas billing";
    KnowledgeEntry dropped = contested(3, {tension(103, place("Mail"), 1, 2)});
    dropped.signal.previous = {3.0, 3};
    dropped.signal.current = {0.0, 3};
    KnowledgeEntry atlas = KnowledgeStoreTestValues::note(2, KnowledgeKind::habit, "Atlas", "Billing.", 9);

    const std::vector<ConsolidationItem> items = consolidationPlanOf({doubted, atlas, dropped}, true, true);

    EXPECT_TRUE(items.empty());
}
