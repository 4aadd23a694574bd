#include "KnowledgeStoreTestValues.h"
#include "Services/Knowledge/KnowledgeChangeContext.h"
#include "Utilities/TextMetrics.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace KnowledgeStoreTestValues;
using KnowledgeLearning::Confirmation;
using KnowledgeLearning::Proposal;
using KnowledgeLearning::Tension;
using KnowledgeLearning::Update;

namespace {

const QString coffeeText = "Drinks coffee in the morning.";

Update proposing(Proposal proposal)
{
    Update update;
    update.notes = {std::move(proposal)};
    return update;
}

// A note with three confirmations seen in two apps: a change from one place waits.
KnowledgeEntry broad(int number, KnowledgeKind kind = KnowledgeKind::topic)
{
    KnowledgeEntry broadNote = note(number, kind, "Coffee", coffeeText, 3);
    broadNote.support.add(place("Mail"), KnowledgeSource::typed, daysBefore(3));
    broadNote.support.add(place("Slack"), KnowledgeSource::typed, daysBefore(2));
    return broadNote;
}

// "Quite Quite Qui": five-letter words and single spaces, cut to the length in characters.
QString words(qsizetype length)
{
    return QString("Quite ").repeated(length / 6 + 1).left(length);
}

}

TEST(KnowledgeStoreApply, RemovalComesBeforeAProposalUnderTheSameID)
{
    auto store = KnowledgeStoreTestValues::store(
        {note(1, KnowledgeKind::habit, "Coffee", coffeeText), note(2, KnowledgeKind::habit, "Tea", "Drinks TEA.")});
    Update update = proposing({uuid(1), KnowledgeKind::habit, "Coffee", "Drinks tea.", {}, {0}});
    update.remove = {uuid(1)};

    EXPECT_EQ(store->apply(update, {message("Mail")}, now), "1 note removed.");
    ASSERT_EQ(store->base().entries.size(), 1u);
    EXPECT_EQ(store->base().entries[0].id, uuid(2));
    EXPECT_EQ(store->base().entries[0].confirmations, 2);

    update.remove = {uuid(2)};
    update.notes[0].id = uuid(2);
    EXPECT_EQ(store->apply(update, {message("Mail")}, now), "1 new note, 1 note removed.");
    ASSERT_EQ(store->base().entries.size(), 1u);
    EXPECT_NE(store->base().entries[0].id, uuid(2));
    EXPECT_EQ(store->base().entries[0].text, "Drinks tea.");
}

TEST(KnowledgeStoreApply, RestatementsConfirmAndCountNowhere)
{
    struct Case {
        const char* what;
        std::optional<QUuid> id;
        QString text;
        QString summary;
    };
    const std::vector<Case> cases = {
        {"word for word by id", uuid(1), coffeeText, "Nothing new to note."},
        {"the same text in other case without id", std::nullopt, coffeeText.toUpper(), "Nothing new to note."},
        {"the same text in other case by id is a change", uuid(1), coffeeText.toUpper(), "1 note updated."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        KnowledgeEntry restated = note(1, KnowledgeKind::habit, "Coffee", coffeeText, 2);
        restated.aliases = {"Morning coffee"};
        auto store = KnowledgeStoreTestValues::store({restated});
        const WrittenMessage mail = message("Mail");

        const QString summary = store->apply(
            proposing({test.id, KnowledgeKind::habit, "Coffee", test.text, {"  morning COFFEE ", "Kaffe"}, {0}}),
            {mail}, now);

        EXPECT_EQ(summary, test.summary);
        EXPECT_EQ(store->base().lastSummary, test.summary);
        EXPECT_EQ(store->base().lastRun, now);
        ASSERT_EQ(store->base().entries.size(), 1u);
        const KnowledgeEntry& result = store->base().entries[0];
        EXPECT_EQ(result.confirmations, 3);
        EXPECT_EQ(result.confirmed, now);
        EXPECT_EQ(result.aliases, QStringList({"Morning coffee", "Kaffe"}));
        ASSERT_EQ(result.evidence.size(), 1u);
        EXPECT_EQ(result.evidence[0],
                  (KnowledgeEvidence {mail.date, KnowledgeSource::typed, QString("Mail"), InterfaceSurface::chat,
                                      std::nullopt, std::nullopt, EvidenceCause::message}));
        EXPECT_EQ(result.support.count(), 1);
        EXPECT_EQ(result.earlier.size(), test.summary == "1 note updated." ? 1u : 0u);
    }
}

TEST(KnowledgeStoreApply, ARevisionKeepsTheEarlierWordingAndTriesNotesThatMattered)
{
    KnowledgeProbation onTrial;
    onTrial.subject = "Hot drinks";
    onTrial.text = "Drinks tea.";
    onTrial.since = daysBefore(5);
    onTrial.wins = 1;
    onTrial.losses = 1;
    struct Case {
        const char* what;
        qint64 confirmations;
        std::optional<KnowledgeProbation> probation;
        std::optional<QString> trialText; // the wording the trial goes back to
    };
    const std::vector<Case> cases = {
        {"confirmed once", 1, std::nullopt, std::nullopt},
        {"confirmed twice", 2, std::nullopt, coffeeText},
        {"already on trial", 1, onTrial, "Drinks tea."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        KnowledgeEntry before = note(1, KnowledgeKind::habit, "Coffee", coffeeText, test.confirmations);
        before.aliases = {"Kaffe"};
        before.changed = daysBefore(4);
        before.helped = 3;
        before.misled = 1;
        before.probation = test.probation;
        before.signal.current = {2.0, 2};
        auto store = KnowledgeStoreTestValues::store({before});
        const WrittenMessage mail = message("Mail");

        EXPECT_EQ(
            store->apply(
                proposing(
                    {uuid(1), KnowledgeKind::preference, "Espresso", "Drinks espresso.", {"Coffee", "Ristretto"}, {0}}),
                {mail}, now),
            "1 note updated.");

        const KnowledgeEntry& after = store->base().entries.at(0);
        EXPECT_EQ(after.kind, KnowledgeKind::preference);
        EXPECT_EQ(after.subject, "Espresso");
        EXPECT_EQ(after.text, "Drinks espresso.");
        EXPECT_EQ(after.aliases, QStringList({"Kaffe", "Coffee", "Ristretto"}));
        EXPECT_EQ(after.changed, now);
        EXPECT_EQ(after.confirmed, now);
        EXPECT_EQ(after.confirmations, test.confirmations + 1);
        EXPECT_EQ(after.helped, 0);
        EXPECT_EQ(after.misled, 0);
        EXPECT_EQ(after.signal.previous, (KnowledgeSignal::Tally {2.0, 2}));
        EXPECT_EQ(after.signal.current, KnowledgeSignal::Tally());
        ASSERT_EQ(after.earlier.size(), 1u);
        EXPECT_EQ(after.earlier[0],
                  (KnowledgeRevision {"Coffee", coffeeText, daysBefore(4), now, KnowledgeChangeReason::learned,
                                      KnowledgeChangeContext::after(after.evidence)}));
        EXPECT_EQ(after.probation.has_value(), test.trialText.has_value());
        if (after.probation) {
            EXPECT_EQ(after.probation->text, test.trialText);
            EXPECT_EQ(after.probation->since, now);
            EXPECT_EQ(after.probation->wins, 0);
            EXPECT_EQ(after.probation->losses, 0);
        }
    }
}

TEST(KnowledgeStoreApply, AtMostFiveEarlierVersionsAreKept)
{
    KnowledgeEntry revised = note(1, KnowledgeKind::habit, "Coffee", coffeeText);
    for (int version = 1; version <= 5; ++version) {
        revised.earlier.push_back({"Coffee", QString("Version %1.").arg(version), daysBefore(30 - version),
                                   daysBefore(29 - version), KnowledgeChangeReason::learned, std::nullopt});
    }
    auto store = KnowledgeStoreTestValues::store({revised});

    store->apply(proposing({uuid(1), KnowledgeKind::habit, "Coffee", "Drinks tea.", {}, {0}}), {message("Mail")}, now);

    const std::vector<KnowledgeRevision>& earlier = store->base().entries.at(0).earlier;
    ASSERT_EQ(earlier.size(), 5u);
    EXPECT_EQ(earlier.front().text, "Version 2.");
    EXPECT_EQ(earlier.back().text, coffeeText);
}

TEST(KnowledgeStoreApply, TensionsMergeByPlaceAndCase)
{
    KnowledgeEntry contested = note(1, KnowledgeKind::habit, "Coffee", coffeeText);
    contested.tensions.push_back({uuid(50), "Drinks tea.", place("Mail").key, std::nullopt, QString("Mail"),
                                  InterfaceSurface::chat, daysBefore(3), KnowledgeSource::typed, EvidenceCause::message,
                                  std::nullopt, 1, daysBefore(3)});
    auto store = KnowledgeStoreTestValues::store({contested});
    Update update;
    update.tensions = {{uuid(1), {0}, "drinks TEA."}, {uuid(1), {1}, "Drinks tea."}};

    EXPECT_EQ(store->apply(update, {message("Mail"), message("Slack")}, now),
              "2 changes held back to see if they last.");

    const std::vector<KnowledgeTension>& tensions = store->base().entries.at(0).tensions;
    ASSERT_EQ(tensions.size(), 2u);
    EXPECT_EQ(tensions[0].count, 2);
    EXPECT_EQ(tensions[0].says, "Drinks tea.");
    EXPECT_EQ(tensions[0].lastSeen, secondsBefore(3600));
    EXPECT_EQ(tensions[1].context, place("Slack").key);
    EXPECT_EQ(tensions[1].app, "Slack");
    EXPECT_EQ(tensions[1].date, secondsBefore(3600));
    EXPECT_EQ(tensions[1].cause, EvidenceCause::message);
    EXPECT_EQ(tensions[1].count, 1);
}

TEST(KnowledgeStoreApply, ANinthTensionDropsTheOldest)
{
    KnowledgeEntry contested = note(1, KnowledgeKind::habit, "Coffee", coffeeText);
    for (int number = 1; number <= 8; ++number) {
        contested.tensions.push_back({uuid(50 + number), QString("Drinks drink %1.").arg(number), place("Mail").key,
                                      std::nullopt, QString("Mail"), InterfaceSurface::chat, daysBefore(10 - number),
                                      KnowledgeSource::typed, EvidenceCause::message, std::nullopt, 1,
                                      daysBefore(10 - number)});
    }
    auto store = KnowledgeStoreTestValues::store({contested});
    Update update;
    update.tensions = {{uuid(1), {0}, "Drinks water."}};

    store->apply(update, {message("Mail")}, now);

    const std::vector<KnowledgeTension>& tensions = store->base().entries.at(0).tensions;
    ASSERT_EQ(tensions.size(), 8u);
    EXPECT_EQ(tensions.front().says, "Drinks drink 2.");
    EXPECT_EQ(tensions.back().says, "Drinks water.");
}

TEST(KnowledgeStoreApply, TensionsCountedUnderAPersonsNameFollowThemToTheirNote)
{
    const KnowledgeEntry anna = note(9, KnowledgeKind::person, "Anna Berg", "A colleague in finance.");
    KnowledgeEntry contested = note(1, KnowledgeKind::habit, "Greeting", "Opens with Hi.");
    contested.tensions.push_back({uuid(50), "Opens with Hello.", "p:name:annaberg", QString("Anna Berg"),
                                  QString("Mail"), InterfaceSurface::chat, daysBefore(3), KnowledgeSource::typed,
                                  EvidenceCause::message, std::nullopt, 1, daysBefore(3)});
    auto store = KnowledgeStoreTestValues::store({anna, contested});
    Update update;
    update.tensions = {{uuid(1), {0}, "opens with hello."}};

    store->apply(update, {message("Mail", "Anna Berg")}, now);

    const std::vector<KnowledgeTension>& tensions = store->base().entries.at(1).tensions;
    ASSERT_EQ(tensions.size(), 1u);
    EXPECT_EQ(tensions[0].context, "p:" + uuid(9).toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(tensions[0].count, 2);
}

TEST(KnowledgeStoreApply, ConfirmationsAndTensionsOfAProposedNoteAreLeftToTheProposal)
{
    auto store = KnowledgeStoreTestValues::store({note(1, KnowledgeKind::habit, "Coffee", coffeeText)});
    Update update = proposing({uuid(1), KnowledgeKind::habit, "Coffee", coffeeText, {}, {0}});
    update.confirm = {{uuid(1), {0}}};
    update.tensions = {{uuid(1), {0}, "Drinks tea."}};

    EXPECT_EQ(store->apply(update, {message("Mail")}, now), "Nothing new to note.");

    EXPECT_EQ(store->base().entries.at(0).confirmations, 2);
    EXPECT_TRUE(store->base().entries.at(0).tensions.empty());
}

TEST(KnowledgeStoreApply, MessagePositionsAreReadLeniently)
{
    struct Case {
        const char* what;
        qsizetype messages;
        std::vector<qsizetype> from;
        std::size_t evidence;
        qint64 support;
        std::size_t tensions;
    };
    const std::vector<Case> cases = {
        {"none with one message mean that message", 1, {}, 1, 1, 1},
        {"none with two messages mean none", 2, {}, 0, 0, 0},
        {"repeats count in support only; positions outside are dropped", 2, {0, 0, 7}, 1, 2, 1},
        {"only positions outside", 2, {-1, 2}, 0, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        auto store = KnowledgeStoreTestValues::store({note(1, KnowledgeKind::habit, "Coffee", coffeeText)});
        const std::vector<WrittenMessage> messages(test.messages, message("Mail"));
        Update update = proposing({std::nullopt, KnowledgeKind::topic, "Tea", "Drinks tea.", {}, test.from});
        update.confirm = {{uuid(1), test.from}};
        update.tensions = {{uuid(1), test.from, "Drinks water."}};

        store->apply(update, messages, now);

        ASSERT_EQ(store->base().entries.size(), 2u);
        for (const KnowledgeEntry& result : store->base().entries) {
            EXPECT_EQ(result.evidence.size(), test.evidence);
            EXPECT_EQ(result.support.count(), test.support);
        }
        EXPECT_EQ(store->base().entries[0].confirmations, 2);
        EXPECT_EQ(store->base().entries[0].tensions.size(), test.tensions);
    }
}

TEST(KnowledgeStoreApply, ANewNoteStartsFromTheProposal)
{
    auto store = KnowledgeStoreTestValues::store({});
    WrittenMessage dictation = message("Notes");
    dictation.source = KnowledgeSource::dictated;
    dictation.historyID = uuid(70);

    EXPECT_EQ(store->apply(proposing({uuid(99),
                                      KnowledgeKind::person,
                                      "Anna Berg-Lund",
                                      "A colleague in finance.",
                                      {"anna berg-lund", "Anna B."},
                                      {}}),
                           {dictation}, now),
              "1 new note.");

    ASSERT_EQ(store->base().entries.size(), 1u);
    const KnowledgeEntry& made = store->base().entries[0];
    EXPECT_NE(made.id, uuid(99));
    EXPECT_EQ(made.aliases, QStringList({"Anna B.", "Anna", "Berg-Lund"}));
    EXPECT_EQ(made.created, now);
    EXPECT_EQ(made.confirmed, now);
    EXPECT_EQ(made.changed, now);
    EXPECT_EQ(made.confirmations, 1);
    EXPECT_TRUE(made.learnedFromDictation);
    ASSERT_EQ(made.evidence.size(), 1u);
    EXPECT_EQ(made.evidence[0].cause, EvidenceCause::dictation);
    EXPECT_EQ(made.evidence[0].historyID, uuid(70));
    ASSERT_EQ(made.support.contexts.size(), 1u);
    EXPECT_EQ(made.support.contexts[0].dictations, 1);
    EXPECT_FALSE(made.probation.has_value());
}

TEST(KnowledgeStoreApply, AHeldBackChangeIsKeptAsOneLineOfAtMost160Characters)
{
    struct Case {
        const char* what;
        qsizetype length;
        std::optional<QString> says;
    };
    const std::vector<Case> cases = {
        {"400 characters", 400, std::nullopt},
        {"200 characters", 200, words(155).trimmed() + QChar(0x2026)},
        {"160 characters", 160, words(160)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        auto store = KnowledgeStoreTestValues::store({broad(1)});

        const QString summary =
            store->apply(proposing({uuid(1), KnowledgeKind::topic, "Coffee", words(test.length), {}, {0, 1}}),
                         {message("Mail"), message("Mail")}, now);

        const KnowledgeEntry& held = store->base().entries.at(0);
        EXPECT_EQ(held.text, coffeeText);
        EXPECT_EQ(held.confirmations, 3);
        EXPECT_FALSE(held.probation.has_value());
        if (!test.says) {
            EXPECT_TRUE(held.tensions.empty());
            EXPECT_EQ(summary, "Nothing new to note.");
            continue;
        }
        ASSERT_EQ(held.tensions.size(), 1u);
        EXPECT_EQ(held.tensions[0].says, *test.says);
        EXPECT_LE(TextMetrics::graphemeCount(held.tensions[0].says), 160);
        EXPECT_EQ(summary, "1 change held back to see if it lasts.");
    }
}

TEST(KnowledgeStoreApply, OnlyABroadNoteChangedFromOnePlaceIsHeldBack)
{
    KnowledgeEntry withRemainder = note(1, KnowledgeKind::topic, "Coffee", coffeeText, 3);
    withRemainder.support.add(place("Mail"), KnowledgeSource::typed, daysBefore(3));
    withRemainder.support.other = KnowledgeSupport::Context();
    withRemainder.support.other->key = "other";
    KnowledgeEntry person = broad(2, KnowledgeKind::person);
    person.confirmations = 5;
    person.support.add(place("Notes"), KnowledgeSource::typed, daysBefore(2));
    KnowledgeEntry topic = person;
    topic.kind = KnowledgeKind::topic;

    WrittenMessage rewritten = message("Mail");
    rewritten.suggestions = {KnowledgeLearningTestValues::outcome("See you at 9", "See you at 9", "See you at 10")};
    const std::vector<WrittenMessage> messages = {message("Mail"), message("Mail"), message("Slack"), rewritten};
    std::vector<SupportPlace> places;
    for (const WrittenMessage& written : messages) {
        places.push_back(place(written.appName));
    }
    struct Case {
        const char* what;
        KnowledgeEntry note;
        std::vector<qsizetype> positions;
        bool held;
    };
    const std::vector<Case> cases = {
        {"a context and the remainder, two messages from one place", withRemainder, {0, 1}, true},
        {"two places", withRemainder, {0, 2}, false},
        {"no messages", withRemainder, {}, true},
        {"two confirmations", note(3, KnowledgeKind::topic, "Coffee", coffeeText, 2), {0}, false},
        {"a person corrected by a changed suggestion", person, {3}, false},
        {"a topic corrected by a changed suggestion", topic, {3}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(KnowledgeStore::holdsBack(test.note, test.positions, places, messages), test.held);
    }
}

TEST(KnowledgeStoreApply, WorseDraftsThanBeforeCountAgainstAChange)
{
    KnowledgeEntry changed = note(1, KnowledgeKind::habit, "Coffee", "Drinks espresso.", 2);
    changed.probation = KnowledgeProbation {
        "Coffee", coffeeText, std::nullopt, KnowledgeKind::habit, QStringList(), daysBefore(1), 0, 1, std::nullopt};
    changed.signal.previous = {3.0, 3};
    changed.signal.current = {1.0, 2};
    auto store = KnowledgeStoreTestValues::store({changed});
    WrittenMessage mail = message("Mail");
    SuggestionOutcome turnedDown = KnowledgeLearningTestValues::outcome("Espresso?", {}, {}, {uuid(1)});
    turnedDown.asked = true;
    mail.suggestions = {turnedDown};

    EXPECT_EQ(store->apply({}, {mail}, now), "Nothing new to note.");

    const KnowledgeEntry& reverted = store->base().entries.at(0);
    EXPECT_EQ(reverted.text, coffeeText);
    EXPECT_FALSE(reverted.probation.has_value());
    ASSERT_EQ(reverted.earlier.size(), 1u);
    EXPECT_EQ(reverted.earlier[0].reason, KnowledgeChangeReason::reverted);
}

TEST(KnowledgeStoreApply, AnEmptyUpdateIsStillARun)
{
    auto store = KnowledgeStoreTestValues::store({note(1, KnowledgeKind::habit, "Coffee", coffeeText)});
    const KnowledgeBase before = store->base();
    QSignalSpy changes(store.get(), &KnowledgeStore::baseChanged);

    EXPECT_EQ(store->apply({}, {}, now), "Nothing new to note.");

    EXPECT_EQ(store->base().lastRun, now);
    EXPECT_EQ(store->base().lastSummary, "Nothing new to note.");
    EXPECT_EQ(store->base().entries, before.entries);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(store->generation(), 0);
}

TEST(KnowledgeStoreApply, RemovedAndFadedPeopleAreReportedTogether)
{
    KnowledgeEntry faded = note(3, KnowledgeKind::person, "Cleo Dahl", "A former client.");
    faded.confirmed = daysBefore(200);
    auto store = KnowledgeStoreTestValues::store({note(1, KnowledgeKind::person, "Anna Berg", "A colleague."),
                                                  note(2, KnowledgeKind::project, "Atlas", "The billing project."),
                                                  note(4, KnowledgeKind::person, "Bo Ek", "A friend."), faded});
    std::vector<std::vector<QUuid>> reports;
    store->setPeopleRemoved([&](const std::vector<KnowledgeEntry>& people) {
        reports.emplace_back();
        for (const KnowledgeEntry& person : people) {
            reports.back().push_back(person.id);
        }
    });
    Update update;
    update.remove = {uuid(4), uuid(2), uuid(1)};

    EXPECT_EQ(store->apply(update, {}, now), "3 notes removed.");

    EXPECT_EQ(reports, (std::vector<std::vector<QUuid>> {{uuid(1), uuid(4), uuid(3)}}));
    EXPECT_TRUE(store->index().entries().empty());
}
