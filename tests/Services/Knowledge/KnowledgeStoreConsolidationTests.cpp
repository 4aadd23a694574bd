#include "KnowledgeStoreFiles.h"
#include "KnowledgeStoreTestValues.h"
#include "Services/Knowledge/KnowledgeConsolidation.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace KnowledgeStoreTestValues;
using namespace KnowledgeConsolidation;

namespace {

const SupportPlace mail = place("Mail");
const SupportPlace slack = place("Slack");

// "Drinks coffee.", confirmed 4 times, with the disagreements.
KnowledgeEntry coffee(std::vector<KnowledgeTension> tensions = {})
{
    KnowledgeEntry note = KnowledgeStoreTestValues::note(1, KnowledgeKind::habit, "Coffee", "Drinks coffee.", 4);
    note.aliases = {"Espresso"};
    note.tensions = std::move(tensions);
    return note;
}

// The notes as a review planned them.
std::vector<Item> planned(const std::vector<KnowledgeEntry>& notes)
{
    std::vector<Item> items;
    for (const KnowledgeEntry& note : notes) {
        items.push_back({note, Pattern::unclear, {}});
    }
    return items;
}

QString consolidated(KnowledgeStore& store, const std::vector<Decision>& decisions)
{
    return store.consolidate(decisions, planned(store.base().entries), now);
}

}

TEST(KnowledgeStoreConsolidation, ASplitMakesANoteForThePlace)
{
    KnowledgeTension often = tension(11, mail, 5, 3);
    often.lastSeen = daysBefore(3);
    KnowledgeTension twice = tension(12, mail, 4, 2);
    twice.lastSeen = daysBefore(1);
    twice.historyID = uuid(90);
    const KnowledgeTension elsewhere = tension(13, slack, 3);
    auto store = KnowledgeStoreTestValues::store({coffee({often, twice, elsewhere})});

    const QString summary = consolidated(*store, {Split {uuid(1), mail.key, "Drinks tea in Mail."}});

    EXPECT_EQ(summary, "1 note split in two.");
    EXPECT_EQ(store->base().lastSummary, summary);
    ASSERT_EQ(store->base().entries.size(), 2u);
    const KnowledgeEntry& parent = store->base().entries[0];
    EXPECT_EQ(parent.text, "Drinks coffee.");
    EXPECT_EQ(parent.tensions, std::vector<KnowledgeTension> {elsewhere});
    EXPECT_TRUE(parent.earlier.empty());
    EXPECT_EQ(parent.probation, std::nullopt);

    const KnowledgeEntry& split = store->base().entries[1];
    EXPECT_EQ(split.kind, KnowledgeKind::habit);
    EXPECT_EQ(split.subject, "Coffee");
    EXPECT_EQ(split.aliases, QStringList {"Espresso"});
    EXPECT_EQ(split.text, "Drinks tea in Mail.");
    EXPECT_EQ(split.created, now);
    EXPECT_EQ(split.confirmed, now);
    EXPECT_EQ(split.changed, now);
    EXPECT_EQ(split.confirmations, 5);
    EXPECT_EQ(split.scope, (KnowledgeScope {KnowledgeScope::Kind::place, "Mail", mail.key}));
    EXPECT_EQ(split.overrides, std::vector<QUuid> {uuid(1)});
    EXPECT_FALSE(split.learnedFromDictation);
    EXPECT_TRUE(split.earlier.empty());
    EXPECT_TRUE(split.tensions.empty());
    KnowledgeProbation trial;
    trial.since = now;
    EXPECT_EQ(split.probation, trial);
    EXPECT_EQ(split.origin,
              (KnowledgeOrigin {KnowledgeChangeReason::split, "Split from a general note: Mail gets a note of its own",
                                now}));
    // The evidence is dated when each disagreement began, the support when it was last seen.
    EXPECT_EQ(split.evidence,
              (std::vector<KnowledgeEvidence> {KnowledgeStore::evidence(often), KnowledgeStore::evidence(twice)}));
    EXPECT_EQ(split.evidence[1].date, daysBefore(4));
    EXPECT_EQ(split.evidence[1].historyID, uuid(90));
    ASSERT_EQ(split.support.contexts.size(), 1u);
    EXPECT_EQ(split.support.contexts[0].key, mail.key);
    EXPECT_EQ(split.support.contexts[0].first, daysBefore(3));
    EXPECT_EQ(split.support.contexts[0].last, daysBefore(1));
    EXPECT_EQ(split.support.count(), 2);
}

TEST(KnowledgeStoreConsolidation, ASplitNoteNamesItsPersonOrPlace)
{
    struct Case {
        const char* what;
        SupportPlace at;
        qint64 count;
        bool dictated;
        QString origin;
        qint64 confirmations;
    };
    const std::vector<Case> cases = {
        {"a person", personPlace("Anna", 7), 1, false, "Split from a general note: Anna gets a note of their own", 1},
        {"a place", slack, 2, false, "Split from a general note: Slack gets a note of its own", 2},
        {"dictated", mail, 1, true, "Split from a general note: Mail gets a note of its own", 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        KnowledgeTension disagreement = tension(11, test.at, 2, test.count);
        if (test.dictated) {
            disagreement.source = KnowledgeSource::dictated;
        }
        auto store = KnowledgeStoreTestValues::store({coffee({disagreement})});

        consolidated(*store, {Split {uuid(1), test.at.key, "Drinks tea."}});

        ASSERT_EQ(store->base().entries.size(), 2u);
        const KnowledgeEntry& split = store->base().entries[1];
        EXPECT_EQ(split.origin->context, test.origin);
        EXPECT_EQ(split.confirmations, test.confirmations);
        EXPECT_EQ(split.learnedFromDictation, test.dictated);
        EXPECT_EQ(store->base().entries[0].learnedFromDictation, false);
    }
}

TEST(KnowledgeStoreConsolidation, ASecondSplitForThePlaceRevisesTheFirst)
{
    KnowledgeEntry earlierSplit = KnowledgeStoreTestValues::note(2, KnowledgeKind::habit, "Coffee", "Tea in Mail.", 2);
    earlierSplit.scope = KnowledgeScope {KnowledgeScope::Kind::place, "Mail", mail.key};
    earlierSplit.overrides = {uuid(1)};
    KnowledgeTension spoken = tension(11, mail, 2, 3);
    spoken.source = KnowledgeSource::dictated;
    auto store = KnowledgeStoreTestValues::store({coffee({spoken, tension(12, slack, 2)}), earlierSplit});

    EXPECT_EQ(consolidated(*store, {Split {uuid(1), mail.key, "Drinks green tea in Mail."}}), "1 note revised.");

    ASSERT_EQ(store->base().entries.size(), 2u);
    EXPECT_EQ(store->base().entries[0].tensions.size(), 1u);
    const KnowledgeEntry& split = store->base().entries[1];
    EXPECT_EQ(split.text, "Drinks green tea in Mail.");
    EXPECT_EQ(split.confirmations, 3);
    EXPECT_EQ(split.confirmed, now);
    EXPECT_EQ(split.changed, now);
    EXPECT_TRUE(split.learnedFromDictation);
    EXPECT_TRUE(split.tensions.empty());
    ASSERT_EQ(split.earlier.size(), 1u);
    EXPECT_EQ(split.earlier[0].text, "Tea in Mail.");
    EXPECT_EQ(split.earlier[0].reason, KnowledgeChangeReason::revised);
    EXPECT_EQ(split.earlier[0].context, "Revised after later messages in Mail said otherwise");
    ASSERT_TRUE(split.probation);
    EXPECT_EQ(split.probation->text, "Tea in Mail.");

    // Split twice in one pass: the second finds the note the first made.
    auto again = KnowledgeStoreTestValues::store({coffee({tension(11, mail, 2)})});
    EXPECT_EQ(consolidated(*again, {Split {uuid(1), mail.key, "Tea."}, Split {uuid(1), mail.key, "Green tea."}}),
              "1 note revised, 1 note split in two.");
    ASSERT_EQ(again->base().entries.size(), 2u);
    EXPECT_EQ(again->base().entries[1].text, "Green tea.");
    EXPECT_EQ(again->base().entries[1].confirmations, 2);
}

TEST(KnowledgeStoreConsolidation, NarrowLimitsTheNoteToThePlace)
{
    KnowledgeEntry note = coffee({tension(11, mail, 2), tension(12, slack, 2)});
    note.confirmed = daysBefore(3);
    auto store = KnowledgeStoreTestValues::store({note});

    EXPECT_EQ(consolidated(*store, {Narrow {uuid(1), slack.key, "Drinks tea in Slack."}}), "1 note narrowed.");

    const KnowledgeEntry& narrowed = store->base().entries.at(0);
    EXPECT_EQ(narrowed.text, "Drinks tea in Slack.");
    EXPECT_EQ(narrowed.scope, (KnowledgeScope {KnowledgeScope::Kind::place, "Slack", slack.key}));
    EXPECT_EQ(narrowed.tensions, std::vector<KnowledgeTension> {note.tensions[0]});
    EXPECT_EQ(narrowed.confirmed, daysBefore(3));
    ASSERT_EQ(narrowed.earlier.size(), 1u);
    EXPECT_EQ(narrowed.earlier[0].reason, KnowledgeChangeReason::narrowed);
    EXPECT_EQ(narrowed.earlier[0].context, "Narrowed: it holds only in Slack");
    // Losing the trial brings the general note back.
    ASSERT_TRUE(narrowed.probation);
    EXPECT_EQ(narrowed.probation->text, "Drinks coffee.");
    EXPECT_EQ(narrowed.probation->scope, std::nullopt);
}

TEST(KnowledgeStoreConsolidation, ReviseWordsThePlacesThatDisagreed)
{
    const SupportPlace nowhere {"a:|", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    struct Case {
        const char* what;
        std::vector<SupportPlace> places;
        QString context;
    };
    const std::vector<Case> cases = {
        {"one place", {mail}, "Revised after later messages in Mail said otherwise"},
        {"one place twice and a person",
         {mail, personPlace("Anna", 7), mail},
         "Revised after later messages in Mail and to Anna in Mail said otherwise"},
        {"three places",
         {mail, slack, place("Notes")},
         "Revised after later messages in Mail, in Slack, and in Notes "
         "said otherwise"},
        {"four places", {mail, slack, place("Notes"), place("Teams")}, "Revised after later messages said otherwise"},
        {"a place without a phrase", {nowhere}, "Revised after later messages said otherwise"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<KnowledgeTension> tensions;
        for (const SupportPlace& at : test.places) {
            tensions.push_back(tension(10 + int(tensions.size()), at, 2));
        }
        KnowledgeEntry note = coffee(tensions);
        note.confirmed = daysBefore(3);
        note.changed = daysBefore(20);
        note.helped = 2;
        note.signal.current = {2.0, 2};
        auto store = KnowledgeStoreTestValues::store({note});

        EXPECT_EQ(consolidated(*store, {Revise {uuid(1), "Drinks tea."}}), "1 note revised.");

        const KnowledgeEntry& revised = store->base().entries.at(0);
        EXPECT_EQ(revised.text, "Drinks tea.");
        EXPECT_EQ(revised.subject, "Coffee");
        EXPECT_EQ(revised.confirmed, now);
        EXPECT_EQ(revised.changed, now);
        EXPECT_EQ(revised.helped, 0);
        EXPECT_EQ(revised.signal.previous, (KnowledgeSignal::Tally {2.0, 2}));
        EXPECT_TRUE(revised.tensions.empty());
        EXPECT_EQ(revised.earlier.at(0),
                  (KnowledgeRevision {"Coffee", "Drinks coffee.", daysBefore(20), now, KnowledgeChangeReason::revised,
                                      test.context}));
    }
}

TEST(KnowledgeStoreConsolidation, DecisionsSeeThePlannedDisagreements)
{
    KnowledgeTension spoken = tension(11, mail, 2);
    spoken.source = KnowledgeSource::dictated;
    const KnowledgeEntry asPlanned = coffee({spoken});
    KnowledgeEntry present = asPlanned;
    present.tensions.push_back(tension(12, slack, 1)); // arrived after the plan
    KnowledgeEntry notPlanned = KnowledgeStoreTestValues::note(2, KnowledgeKind::habit, "Tea", "Drinks tea.");
    notPlanned.tensions = {tension(13, slack, 1)};
    auto store = KnowledgeStoreTestValues::store({present, notPlanned});

    const QString summary =
        store->consolidate({Split {uuid(1), slack.key, "Tea in Slack."}, Revise {uuid(1), "Drinks tea."},
                            Narrow {uuid(2), slack.key, "Tea."}},
                           {{asPlanned, Pattern::unclear, {}}, {coffee(), Pattern::unclear, {}}}, now);

    // The split named a place only the later disagreement came from.
    EXPECT_EQ(summary, "1 note revised, 1 note narrowed.");
    const KnowledgeEntry& revised = store->base().entries.at(0);
    EXPECT_EQ(revised.earlier.at(0).context, "Revised after later messages in Mail said otherwise");
    EXPECT_TRUE(revised.learnedFromDictation);
    EXPECT_TRUE(revised.tensions.empty());
    EXPECT_EQ(store->base().entries.at(1).scope->name, "Slack");
}

TEST(KnowledgeStoreConsolidation, MergeKeepsTheMostConfirmedNote)
{
    struct Case {
        const char* what;
        qint64 first;
        qint64 second;
        std::vector<QUuid> ids;
        QUuid keeper;
    };
    const std::vector<Case> cases = {
        {"more confirmations, named second", 2, 5, {uuid(1), uuid(2)}, uuid(2)},
        {"more confirmations, named first", 2, 5, {uuid(2), uuid(1)}, uuid(2)},
        {"a tie, the first named", 3, 3, {uuid(1), uuid(2)}, uuid(1)},
        {"a tie, the other named first", 3, 3, {uuid(2), uuid(1)}, uuid(2)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        auto store = KnowledgeStoreTestValues::store(
            {KnowledgeStoreTestValues::note(1, KnowledgeKind::project, "Atlas", "Billing.", test.first),
             KnowledgeStoreTestValues::note(2, KnowledgeKind::project, "Atlas billing", "Billing.", test.second)});

        EXPECT_EQ(consolidated(*store, {Merge {test.ids, "Atlas", "The billing rewrite."}}), "1 set of notes merged.");

        ASSERT_EQ(store->base().entries.size(), 1u);
        EXPECT_EQ(store->base().entries[0].id, test.keeper);
        EXPECT_EQ(store->base().entries[0].confirmations, test.first + test.second);
    }
}

TEST(KnowledgeStoreConsolidation, MergeCombinesTheNotes)
{
    KnowledgeEntry keeper = KnowledgeStoreTestValues::note(1, KnowledgeKind::project, "Atlas", "Billing.", 5);
    keeper.aliases = {"Proj A"};
    keeper.created = daysBefore(30);
    keeper.confirmed = daysBefore(10);
    keeper.changed = daysBefore(10);
    keeper.uses = 4;
    keeper.overrides = {uuid(2), uuid(9)};
    keeper.probation = KnowledgeProbation::starting(keeper, daysBefore(2));
    keeper.evidence = {{daysBefore(10), KnowledgeSource::typed, "Mail", InterfaceSurface::chat, std::nullopt,
                        std::nullopt, EvidenceCause::message}};
    keeper.support.add(mail, KnowledgeSource::typed, daysBefore(10));
    KnowledgeEntry second = KnowledgeStoreTestValues::note(2, KnowledgeKind::project, "Atlas billing", "Bills.", 2);
    second.aliases = {"proj a", "Billing"};
    second.created = daysBefore(40);
    second.confirmed = daysBefore(1);
    second.uses = 1;
    second.learnedFromDictation = true;
    second.overrides = {uuid(1), uuid(8)};
    second.support.add(slack, KnowledgeSource::dictated, daysBefore(1));
    KnowledgeEntry third = KnowledgeStoreTestValues::note(3, KnowledgeKind::project, "Billing", "Bill runs.", 1);
    for (int number = 0; number < 6; ++number) {
        keeper.tensions.push_back(tension(20 + number, mail, 20 - number * 2)); // 20, 18, … 10 days ago
    }
    for (int number = 0; number < 5; ++number) {
        second.tensions.push_back(tension(30 + number, slack, 19 - number * 2)); // 19, 17, … 11 days ago
    }
    auto store = KnowledgeStoreTestValues::store(
        {keeper, second, third, KnowledgeStoreTestValues::note(8, KnowledgeKind::topic, "Invoices", "Monthly."),
         KnowledgeStoreTestValues::note(9, KnowledgeKind::topic, "Ledger", "Shared.")});

    consolidated(*store, {Merge {{uuid(2), uuid(1), uuid(3)}, "Atlas", "The billing rewrite."}});

    ASSERT_EQ(store->base().entries.size(), 3u);
    const KnowledgeEntry& merged = store->base().entries[0];
    EXPECT_EQ(merged.id, uuid(1));
    EXPECT_EQ(merged.subject, "Atlas");
    EXPECT_EQ(merged.text, "The billing rewrite.");
    EXPECT_EQ(merged.earlier.at(0).context, "Merged three notes into one");
    EXPECT_EQ(merged.earlier.at(0).reason, KnowledgeChangeReason::merged);
    EXPECT_EQ(merged.probation, std::nullopt);
    EXPECT_EQ(merged.confirmations, 8);
    EXPECT_EQ(merged.confirmed, daysBefore(1));
    EXPECT_EQ(merged.created, daysBefore(40));
    EXPECT_EQ(merged.uses, 5);
    EXPECT_TRUE(merged.learnedFromDictation);
    EXPECT_EQ(merged.aliases, (QStringList {"Proj A", "Atlas billing", "Billing"}));
    // The other notes' links that led to the keeper lead nowhere now.
    std::vector<QUuid> overrides = merged.overrides;
    std::sort(overrides.begin(), overrides.end());
    EXPECT_EQ(overrides, (std::vector<QUuid> {uuid(8), uuid(9)}));
    EXPECT_EQ(merged.support.count(), 2);
    EXPECT_EQ(merged.evidence.size(), 1u);
    ASSERT_EQ(merged.tensions.size(), 8u);
    EXPECT_EQ(merged.tensions.front().date, daysBefore(17));
    EXPECT_EQ(merged.tensions.back().date, daysBefore(10));
    EXPECT_TRUE(std::is_sorted(merged.tensions.cbegin(), merged.tensions.cend(),
                               [](const KnowledgeTension& a, const KnowledgeTension& b) { return a.date < b.date; }));
}

TEST(KnowledgeStoreConsolidation, MergingSevenNotesCountsThemInDigits)
{
    std::vector<KnowledgeEntry> notes;
    std::vector<QUuid> ids;
    for (int number = 1; number <= 7; ++number) {
        notes.push_back(
            KnowledgeStoreTestValues::note(number, KnowledgeKind::topic, QString("Tea %1").arg(number), "Tea."));
        ids.push_back(uuid(number));
    }
    auto store = KnowledgeStoreTestValues::store(notes);

    consolidated(*store, {Merge {ids, "Tea", "Drinks tea."}});

    ASSERT_EQ(store->base().entries.size(), 1u);
    EXPECT_EQ(store->base().entries[0].earlier.at(0).context, "Merged 7 notes into one");
    EXPECT_EQ(store->base().entries[0].aliases.size(), KnowledgeStore::maximumAliases);
}

TEST(KnowledgeStoreConsolidation, MergingPeopleMovesTheirKeys)
{
    const QString annaKey = SupportPlace::personKey(uuid(1));
    const QString bergKey = SupportPlace::personKey(uuid(2));
    KnowledgeEntry anna = KnowledgeStoreTestValues::note(1, KnowledgeKind::person, "Anna", "A colleague.", 1);
    anna.support.add(personPlace("Anna", 1), KnowledgeSource::typed, daysBefore(3));
    KnowledgeEntry berg = KnowledgeStoreTestValues::note(2, KnowledgeKind::person, "Anna Berg", "Works on Atlas.", 3);
    berg.overrides = {uuid(1)};
    berg.support.add(personPlace("Anna Berg", 2), KnowledgeSource::typed, daysBefore(2));
    KnowledgeEntry formal = KnowledgeStoreTestValues::note(3, KnowledgeKind::habit, "Greeting", "Formal with Anna.");
    formal.scope = KnowledgeScope {KnowledgeScope::Kind::person, "Anna", annaKey};
    formal.overrides = {uuid(1), uuid(2)};
    formal.support.add(personPlace("Anna", 1), KnowledgeSource::typed, daysBefore(3));
    formal.tensions = {tension(11, personPlace("Anna", 1), 2), tension(12, mail, 2)};
    KnowledgeEntry atlas = KnowledgeStoreTestValues::note(4, KnowledgeKind::project, "Atlas", "Billing.");
    atlas.support.add(personPlace("Anna", 1), KnowledgeSource::typed, daysBefore(3));
    atlas.support.add(personPlace("Anna Berg", 2), KnowledgeSource::typed, daysBefore(1));
    auto store = KnowledgeStoreTestValues::store({anna, berg, formal, atlas});
    std::vector<std::pair<QUuid, QUuid>> mergedPeople;
    store->setPeopleMerged([&](const QUuid& merged, const QUuid& into) { mergedPeople.emplace_back(merged, into); });
    int removals = 0;
    store->setPeopleRemoved([&](const std::vector<KnowledgeEntry>&) { removals += 1; });

    consolidated(*store, {Merge {{uuid(1), uuid(2)}, "Anna Berg", "A colleague on Atlas."}});

    EXPECT_EQ(mergedPeople, (std::vector<std::pair<QUuid, QUuid>> {{uuid(1), uuid(2)}}));
    EXPECT_EQ(removals, 0);
    ASSERT_EQ(store->base().entries.size(), 3u);
    const KnowledgeEntry& kept = store->base().entries[0];
    EXPECT_TRUE(kept.overrides.empty());
    ASSERT_EQ(kept.support.contexts.size(), 1u);
    EXPECT_EQ(kept.support.contexts[0].key, bergKey);
    EXPECT_EQ(kept.support.count(), 2);
    const KnowledgeEntry& scoped = store->base().entries[1];
    EXPECT_EQ(scoped.overrides, std::vector<QUuid> {uuid(2)});
    EXPECT_EQ(scoped.scope->context, bergKey);
    EXPECT_EQ(scoped.support.contexts.at(0).key, bergKey);
    EXPECT_EQ(scoped.tensions.at(0).context, bergKey);
    EXPECT_EQ(scoped.tensions.at(1).context, mail.key);
    const KnowledgeEntry& project = store->base().entries[2];
    ASSERT_EQ(project.support.contexts.size(), 1u);
    EXPECT_EQ(project.support.contexts[0].key, bergKey);
    EXPECT_EQ(project.support.count(), 2);
    EXPECT_EQ(store->index().entries(), store->base().entries);
}

TEST(KnowledgeStoreConsolidation, DecisionsAboutMissingNotesArePassedOver)
{
    struct Case {
        const char* what;
        std::vector<Decision> decisions;
        QString summary;
    };
    const std::vector<Case> cases = {
        {"a note merged away earlier in the pass",
         {Merge {{uuid(1), uuid(2)}, "Atlas", "Billing."}, Revise {uuid(2), "Gone."}, Dismiss {uuid(2)},
          Merge {{uuid(2), uuid(3)}, "Atlas", "Billing."}},
         "1 set of notes merged."},
        {"no such note",
         {Revise {uuid(9), "Nothing."}, Narrow {uuid(9), mail.key, "Nothing."}},
         "Notes looked at again; nothing changed."},
        {"a place without disagreements",
         {Split {uuid(1), slack.key, "Slack."}, Narrow {uuid(1), slack.key, "Slack."}},
         "Notes looked at again; nothing changed."},
        {"one note, or the same note twice",
         {Merge {{uuid(1)}, "Atlas", "One."}, Merge {{uuid(1), uuid(1)}, "A", "B."}},
         "Notes looked at again; nothing changed."},
        {"a merge naming a missing note",
         {Merge {{uuid(1), uuid(9)}, "Atlas", "Billing."}},
         "Notes looked at again; nothing changed."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        KnowledgeEntry first = KnowledgeStoreTestValues::note(1, KnowledgeKind::project, "Atlas", "Billing.", 5);
        first.tensions = {tension(11, mail, 2)};
        auto store = KnowledgeStoreTestValues::store(
            {first, KnowledgeStoreTestValues::note(2, KnowledgeKind::project, "Atlas billing", "Bills."),
             KnowledgeStoreTestValues::note(3, KnowledgeKind::project, "Billing", "Bills.")});
        const std::size_t notes = store->base().entries.size();

        EXPECT_EQ(consolidated(*store, test.decisions), test.summary);
        if (test.summary.startsWith("Notes")) {
            EXPECT_EQ(store->base().entries.size(), notes);
            EXPECT_EQ(store->base().entries[0].text, "Billing.");
        }
    }
}

TEST(KnowledgeStoreConsolidation, TheSummaryJoinsWhatChanged)
{
    struct Case {
        const char* what;
        std::vector<Decision> decisions;
        std::optional<QString> lastSummary;
        QString summary;
        std::optional<QString> kept;
    };
    const std::vector<Case> cases = {
        {"nothing applied",
         {},
         QString("2 new notes."),
         "Notes looked at again; nothing changed.",
         QString("2 new notes.")},
        {"dismissals alone",
         {Dismiss {uuid(1)}, Dismiss {uuid(2)}},
         QString("2 new notes."),
         "2 notes kept as they were.",
         QString("2 new notes.")},
        {"one of each",
         {Revise {uuid(1), "A."}, Split {uuid(2), mail.key, "B."}, Narrow {uuid(3), mail.key, "C."},
          Merge {{uuid(4), uuid(5)}, "D", "D."}, Dismiss {uuid(6)}},
         QString("2 new notes."),
         "1 note revised, 1 note split in two, 1 note narrowed, 1 set of notes merged, 1 note kept as it was.",
         QString("2 new notes. 1 note revised, 1 note split in two, 1 note narrowed, 1 set of notes merged, 1 note "
                 "kept as it was.")},
        {"two revisions, no summary before",
         {Revise {uuid(1), "A."}, Revise {uuid(2), "B."}},
         std::nullopt,
         "2 notes revised.",
         QString("2 notes revised.")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<KnowledgeEntry> notes;
        for (int number = 1; number <= 6; ++number) {
            KnowledgeEntry note =
                KnowledgeStoreTestValues::note(number, KnowledgeKind::topic, QString("Topic%1").arg(number), "Text.");
            note.tensions = {tension(10 + number, mail, 2)};
            notes.push_back(note);
        }
        KnowledgeBase document;
        document.entries = notes;
        document.lastSummary = test.lastSummary;
        document.lastRun = daysBefore(1);
        KnowledgeStore store(document, [] { return std::optional<QString>(); });

        EXPECT_EQ(store.consolidate(test.decisions, planned(notes), now), test.summary);
        EXPECT_EQ(store.base().lastSummary, test.kept);
        EXPECT_EQ(store.base().lastRun, daysBefore(1));
        EXPECT_EQ(store.generation(), 0);
    }
}

class KnowledgeStoreNoise : public KnowledgeStoreFiles { };

TEST_F(KnowledgeStoreNoise, DismissingNoiseSavesOnlyWhenItClearedSome)
{
    KnowledgeEntry noisy = KnowledgeStoreTestValues::note(1, KnowledgeKind::habit, "Coffee", "Drinks coffee.");
    noisy.tensions = {tension(11, mail, 31)};
    KnowledgeEntry recent = KnowledgeStoreTestValues::note(2, KnowledgeKind::habit, "Tea", "Drinks tea.");
    recent.tensions = {tension(12, mail, 20)};
    struct Case {
        const char* what;
        std::vector<KnowledgeEntry> notes;
        qsizetype cleared;
    };
    const std::vector<Case> cases = {
        {"nothing noisy", {recent}, 0},
        {"one noisy note", {noisy, recent}, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        startOver();
        KnowledgeBase document;
        document.entries = test.notes;
        writeDocument(document);
        auto store = makeStore();
        // Whatever is on disk now was written by the store.
        ASSERT_TRUE(QFile::remove(folder.filePath(knowledgeFile)));

        EXPECT_EQ(store->dismissNoise(now), test.cleared);
        store->flush();

        EXPECT_EQ(QFile::exists(folder.filePath(knowledgeFile)), test.cleared > 0);
        EXPECT_EQ(store->base().entries.back().tensions, recent.tensions);
        EXPECT_TRUE(store->base().entries.front().tensions.empty() || test.cleared == 0);
    }
}
