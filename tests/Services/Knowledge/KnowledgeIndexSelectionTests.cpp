#include "KnowledgeNotes.h"
#include "Services/Knowledge/KnowledgeIndex.h"

#include <gtest/gtest.h>

using KnowledgeNotes::doubtful;
using KnowledgeNotes::note;
using KnowledgeNotes::now;
using KnowledgeNotes::scoped;
using KnowledgeNotes::subjects;

namespace {

const std::vector<KnowledgePurpose> allPurposes = {KnowledgePurpose::rewriting, KnowledgePurpose::suggesting,
                                                   KnowledgePurpose::learning};

const char* nameOf(KnowledgePurpose purpose)
{
    switch (purpose) {
    case KnowledgePurpose::rewriting: return "rewriting";
    case KnowledgePurpose::suggesting: return "suggesting";
    case KnowledgePurpose::learning: return "learning";
    }
    return "";
}

KnowledgeQuery textQuery(const QString& text)
{
    KnowledgeQuery query;
    query.text = text;
    return query;
}

QStringList selected(const std::vector<KnowledgeEntry>& notes, const KnowledgeQuery& query, KnowledgePurpose purpose,
                     qint64 limit = 24, qint64 characters = KnowledgeIndex::noLimit, qint64 recent = 0)
{
    return subjects(KnowledgeIndex(notes).select(query, purpose, limit, characters, recent, true, now));
}

}

TEST(KnowledgeIndexSelection, NoNotesOrNoRoomGiveNothing)
{
    const KnowledgeQuery query = textQuery("Apollo");
    EXPECT_TRUE(
        KnowledgeIndex().select(query, KnowledgePurpose::learning, 40, KnowledgeIndex::noLimit, 10, true, now).empty());
    EXPECT_TRUE(selected({note(KnowledgeKind::project, "Apollo")}, query, KnowledgePurpose::learning, 0).empty());
}

TEST(KnowledgeIndexSelection, EachKindAndPurposeHasItsFloor)
{
    struct Case {
        const char* what;
        KnowledgeEntry note;
        KnowledgeQuery query;
        std::vector<KnowledgePurpose> chosenFor;
    };
    KnowledgeQuery inPlace;
    inPlace.place = {"Mail", "Chat or message box", "chat and message boxes"};
    const std::vector<Case> cases = {
        {"an unmentioned habit",
         note(KnowledgeKind::habit, "Bullets"),
         {},
         {KnowledgePurpose::suggesting, KnowledgePurpose::learning}},
        {"an unmentioned phrase",
         note(KnowledgeKind::phrase, "Sign-off"),
         {},
         {KnowledgePurpose::suggesting, KnowledgePurpose::learning}},
        {"a universal preference", note(KnowledgeKind::preference, "  GÉNÉRAL "), {}, allPurposes},
        {"universal in Norwegian", note(KnowledgeKind::preference, "Alle Meldinger"), {}, allPurposes},
        {"a preference the place names", note(KnowledgeKind::preference, "Mail"), inPlace, allPurposes},
        {"a goal, even mentioned",
         note(KnowledgeKind::goal, "Apollo"),
         textQuery("Apollo"),
         {KnowledgePurpose::suggesting, KnowledgePurpose::learning}},
        {"an unmentioned goal",
         note(KnowledgeKind::goal, "Replies"),
         {},
         {KnowledgePurpose::suggesting, KnowledgePurpose::learning}},
        {"an unmentioned person", note(KnowledgeKind::person, "Kari"), {}, {}},
        {"a universal topic has no floor", note(KnowledgeKind::topic, "Everywhere"), {}, {}},
        {"a mentioned topic", note(KnowledgeKind::topic, "Apollo"), textQuery("Apollo"), allPurposes},
        {"a doubtful note",
         doubtful(note(KnowledgeKind::topic, "Apollo")),
         textQuery("Apollo"),
         {KnowledgePurpose::learning}},
    };
    for (const Case& c : cases) {
        for (const KnowledgePurpose purpose : allPurposes) {
            const bool chosen = std::find(c.chosenFor.begin(), c.chosenFor.end(), purpose) != c.chosenFor.end();
            EXPECT_EQ(selected({c.note}, c.query, purpose).size(), chosen ? 1 : 0) << c.what << ", " << nameOf(purpose);
        }
    }
}

TEST(KnowledgeIndexSelection, MentionsAndFloorsRankByWeightAndStrength)
{
    KnowledgeQuery query;
    query.text = "About Apollo";
    query.window = "Borealis plan";
    query.recipients = {"Kari Nordmann"};
    query.nearby = "Ceres and Apollo";
    query.place = {"Mail", "Document or email", "documents and email"};
    const std::vector<KnowledgeEntry> notes = {
        note(KnowledgeKind::habit, "Lists", {}, 3), // floor 0.25 at full strength
        note(KnowledgeKind::topic, "Ceres", {}, 2), // 0.7 nearby, at 0.867
        note(KnowledgeKind::preference, "Everything"), // universal floor 0.7, at 0.733
        note(KnowledgeKind::preference, "Mail", {}, 3), // place floor 0.9
        note(KnowledgeKind::person, "Kari Nordmann"), // 1.5 as a recipient, at 0.733
        note(KnowledgeKind::project, "Borealis", {}, 3), // 1.3 in the window
        note(KnowledgeKind::project, "Apollo", {}, 3), // 1.0 in the text beats 0.7 nearby
    };
    EXPECT_EQ(selected(notes, query, KnowledgePurpose::suggesting),
              QStringList({"Borealis", "Kari Nordmann", "Apollo", "Mail", "Ceres", "Everything", "Lists"}));
}

TEST(KnowledgeIndexSelection, SuggestionsCountWhatMentionedPeopleAndProjectsAreKnownFor)
{
    KnowledgeEntry kari = note(KnowledgeKind::person, "Kari");
    kari.text = "Leads the Borealis launch.";
    const std::vector<KnowledgeEntry> notes = {kari, note(KnowledgeKind::project, "Borealis")};
    const KnowledgeQuery query = textQuery("Hi Kari");
    EXPECT_EQ(selected(notes, query, KnowledgePurpose::suggesting), QStringList({"Kari", "Borealis"}));
    EXPECT_EQ(selected(notes, query, KnowledgePurpose::rewriting), QStringList({"Kari"}));
    EXPECT_EQ(selected(notes, query, KnowledgePurpose::learning), QStringList({"Kari"}));
}

TEST(KnowledgeIndexSelection, OnlyTheLastCharactersOfTheTextAndNearbyTextAreMatched)
{
    const std::vector<KnowledgeEntry> notes = {note(KnowledgeKind::project, "Apollo")};
    const QString filler = QString(KnowledgeIndex::matchedCharacters - 7, QLatin1Char('x'));
    KnowledgeQuery early = textQuery("Apollo " + filler + "!");
    EXPECT_TRUE(selected(notes, early, KnowledgePurpose::learning).isEmpty());
    KnowledgeQuery late = textQuery("Apollo " + filler);
    EXPECT_EQ(selected(notes, late, KnowledgePurpose::learning), QStringList({"Apollo"}));
    KnowledgeQuery nearby;
    nearby.nearby = early.text;
    EXPECT_TRUE(selected(notes, nearby, KnowledgePurpose::learning).isEmpty());
}

TEST(KnowledgeIndexSelection, AScopedNoteCountsWhereItsScopeApplies)
{
    const KnowledgeEntry kari = note(KnowledgeKind::person, "Kari Nordmann", {"Kari"});
    const KnowledgeEntry slackChat =
        scoped(note(KnowledgeKind::preference, "Short replies"), KnowledgeScope::Kind::place, "Slack", "a:slack|chat");
    const KnowledgeEntry byName =
        scoped(note(KnowledgeKind::habit, "Emoji"), KnowledgeScope::Kind::person, "Ola", "p:name:olanordmann");
    const KnowledgeEntry byNote = scoped(note(KnowledgeKind::habit, "Greeting"), KnowledgeScope::Kind::person, "Kari",
                                         "p:" + kari.id.toString(QUuid::WithoutBraces).toUpper());
    const KnowledgeEntry noContext =
        scoped(note(KnowledgeKind::habit, "Signature"), KnowledgeScope::Kind::person, "Kari", std::nullopt);
    const std::vector<KnowledgeEntry> notes = {kari, slackChat, byName, byNote, noContext};

    struct Case {
        const char* what;
        std::optional<QString> app;
        std::optional<InterfaceSurface> surface;
        QStringList recipients;
        QStringList rewriting;
        QStringList learning;
    };
    const std::vector<Case> cases = {
        {"Slack's chat fields",
         " SLÄCK ",
         InterfaceSurface::chat,
         {},
         {"Short replies"},
         {"Short replies", "Emoji", "Greeting", "Signature"}},
        {"Slack's documents",
         "Slack",
         InterfaceSurface::document,
         {},
         {},
         {"Short replies", "Emoji", "Greeting", "Signature"}},
        {"no app", std::nullopt, InterfaceSurface::chat, {}, {}, {"Short replies", "Emoji", "Greeting", "Signature"}},
        {"a person by name key",
         std::nullopt,
         std::nullopt,
         {"Ola Nordmann"},
         {"Emoji"},
         {"Emoji", "Short replies", "Greeting", "Signature"}},
        {"a person note mentioned among the recipients",
         std::nullopt,
         std::nullopt,
         {"Kari"},
         {"Greeting", "Kari Nordmann"},
         {"Greeting", "Kari Nordmann", "Short replies", "Emoji", "Signature"}},
    };
    for (const Case& c : cases) {
        KnowledgeQuery query;
        query.app = c.app;
        query.surface = c.surface;
        query.recipients = c.recipients;
        EXPECT_EQ(selected(notes, query, KnowledgePurpose::rewriting), c.rewriting) << c.what;
        EXPECT_EQ(selected(notes, query, KnowledgePurpose::suggesting), c.rewriting) << c.what;
        EXPECT_EQ(selected(notes, query, KnowledgePurpose::learning), c.learning) << c.what;
    }
}

TEST(KnowledgeIndexSelection, AnApplyingScopedNoteLeavesOutTheNotesItOverrides)
{
    const KnowledgeEntry general = note(KnowledgeKind::preference, "Greetings");
    KnowledgeEntry forSlack = scoped(note(KnowledgeKind::preference, "Slack greetings"), KnowledgeScope::Kind::place,
                                     "Slack", "a:slack|chat");
    forSlack.overrides = {general.id};
    KnowledgeQuery query = textQuery("Greetings to all");
    EXPECT_EQ(selected({general, forSlack}, query, KnowledgePurpose::rewriting), QStringList({"Greetings"}));
    query.app = "Slack";
    query.surface = InterfaceSurface::chat;
    EXPECT_EQ(selected({general, forSlack}, query, KnowledgePurpose::rewriting), QStringList({"Slack greetings"}));
    EXPECT_EQ(selected({general, forSlack}, query, KnowledgePurpose::suggesting), QStringList({"Slack greetings"}));
    EXPECT_EQ(selected({general, forSlack}, query, KnowledgePurpose::learning),
              QStringList({"Slack greetings", "Greetings"}));
}

TEST(KnowledgeIndexSelection, EqualScoresGoToTheLaterConfirmationThenToDocumentOrder)
{
    // Confirmations ahead of now count as now, so the strengths stay equal.
    std::vector<KnowledgeEntry> notes = {note(KnowledgeKind::project, "Apollo one", {"Apollo"}),
                                         note(KnowledgeKind::project, "Apollo two", {"Apollo"}),
                                         note(KnowledgeKind::project, "Apollo three", {"Apollo"})};
    notes[0].confirmed = now.addSecs(60);
    notes[1].confirmed = now.addSecs(120);
    notes[2].confirmed = now.addSecs(60);
    EXPECT_EQ(selected(notes, textQuery("Apollo"), KnowledgePurpose::rewriting),
              QStringList({"Apollo two", "Apollo one", "Apollo three"}));
}

TEST(KnowledgeIndexSelection, TheBudgetPassesOverNotesTooLongForWhatIsLeft)
{
    // Costs count characters: the subject, the text and 16.
    KnowledgeEntry longNote = note(KnowledgeKind::project, "Apollo", {}, 3);
    longNote.text = QString(658, QLatin1Char('a')); // 680, ranked first
    KnowledgeEntry middle = note(KnowledgeKind::project, "Apollo launch", {}, 2);
    middle.text = "Twenty-one characters"; // 50, second
    KnowledgeEntry shortNote = note(KnowledgeKind::project, "Apo", {"Apollo"});
    shortNote.text = "ü"; // 20, third
    const std::vector<KnowledgeEntry> notes = {longNote, middle, shortNote};
    EXPECT_EQ(selected(notes, textQuery("Apollo launch"), KnowledgePurpose::rewriting, 12, 700),
              QStringList({"Apollo", "Apo"}));
    EXPECT_EQ(selected(notes, textQuery("Apollo launch"), KnowledgePurpose::rewriting, 12, 699),
              QStringList({"Apollo"}));
    EXPECT_EQ(selected(notes, textQuery("Apollo launch"), KnowledgePurpose::rewriting, 2, KnowledgeIndex::noLimit),
              QStringList({"Apollo", "Apollo launch"}));
}

TEST(KnowledgeIndexSelection, RecentNotesFollowTheRankedOnesOnce)
{
    std::vector<KnowledgeEntry> notes;
    for (int number = 1; number <= 12; ++number) {
        KnowledgeEntry topic = note(KnowledgeKind::topic, QStringLiteral("Topic %1").arg(number));
        topic.confirmed = now.addDays(-number); // Topic 1 is the latest
        notes.push_back(topic);
    }
    notes[4].subject = "Apollo";
    notes[7] = doubtful(notes[7]);
    notes[9].learnedFromDictation = true;
    const KnowledgeIndex index(notes);
    const auto chosen = [&](KnowledgePurpose purpose, qint64 limit, bool includesDictated) {
        return subjects(
            index.select(textQuery("Apollo"), purpose, limit, KnowledgeIndex::noLimit, 10, includesDictated, now));
    };
    EXPECT_EQ(chosen(KnowledgePurpose::learning, 40, true),
              QStringList({"Apollo", "Topic 1", "Topic 2", "Topic 3", "Topic 4", "Topic 6", "Topic 7", "Topic 8",
                           "Topic 9", "Topic 10"}));
    EXPECT_EQ(chosen(KnowledgePurpose::suggesting, 40, false),
              QStringList({"Apollo", "Topic 1", "Topic 2", "Topic 3", "Topic 4", "Topic 6", "Topic 7", "Topic 8",
                           "Topic 9", "Topic 11"}));
    EXPECT_EQ(chosen(KnowledgePurpose::learning, 3, true), QStringList({"Apollo", "Topic 1", "Topic 2"}));
}
