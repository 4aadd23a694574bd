#include "CompanionFixture.h"

using namespace CompanionTesting;

namespace {

using Key = WritingSuggestionPanelKey;
using Kind = WritingSuggestions::Kind;
using Insertion = WritingObserver::Insertion;
using Event = SuggestionTally::Event;

class WritingCompanionOutcomesTest : public CompanionTest {
public:
    WritingCompanionOutcomesTest() { observer->insertion = Insertion::needsPaste(QUuid::createUuid()); }

    void showReply(const QString& reply, const WritingLook& look)
    {
        advance(2);
        const auto calls = model.calls.size();
        see(look);
        ASSERT_EQ(model.calls.size(), calls + 1);
        model.answer(calls, reply);
        ASSERT_TRUE(service->shown());
    }

    SuggestionTally::Counts counts() const
    {
        SuggestionTally::Counts total;
        for (const auto& week : tally.weeks()) {
            total.add(week.counts);
        }
        return total;
    }

    static WritingCompanionService::Held heldReply(const QString& text, bool wasShown, const QUuid& field = fieldB)
    {
        return {
            typed(QStringLiteral("Hello"), field), text, Kind::draft, {QUuid::createUuid()}, 0, wasShown, std::nullopt};
    }

    static SuggestionOutcome taken(const QString& text, const QUuid& id)
    {
        return SuggestionOutcome {text, text, id, std::nullopt, false, false, {}};
    }

    WrittenMessage message(const QString& written, const QUuid& field = fieldA) const
    {
        WrittenMessage message;
        message.date = wall;
        message.surface = InterfaceSurface::document;
        message.written = written;
        message.field = field;
        message.bundleIdentifier = QStringLiteral("org.example.chat");
        return message;
    }
};

}

TEST_F(WritingCompanionOutcomesTest, EachWayASuggestionLeavesTheScreenIsCountedOnceAndRemembered)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::optional<Event> event;
        QString taken;
    };
    const QString twoSentences = QStringLiteral("lovely dinner. See you soon.");
    int field = 0;
    for (const auto& [name, act, event, takenText] : std::vector<Case> {
             {"closed with nothing taken", [this] { service->close(false); }, std::nullopt, QString()},
             {"Escape with nothing taken", [this] { service->handle(Key(Key::Case::dismiss)); }, Event::turnedDown,
              QString()},
             {"one sentence of two, then closed",
              [this] {
                  service->handle(Key(Key::Case::acceptSentence));
                  service->close(false);
              },
              Event::takenInPart, QStringLiteral(" lovely dinner.")},
             {"the first sentence, then the rest with Tab",
              [this] {
                  service->handle(Key(Key::Case::acceptSentence));
                  service->handle(Key(Key::Case::accept));
              },
              Event::takenWhole, QStringLiteral(" lovely dinner. See you soon.")},
         }) {
        SCOPED_TRACE(name);
        tally.removeAll();
        const auto remembered = service->outcomes().size();
        // A new place each time, so each is asked about.
        ++field;
        showReply(
            twoSentences,
            typed(words(field, QStringLiteral("Thanks")) + QStringLiteral(" for the"), field % 2 ? fieldA : fieldB));
        act();
        SuggestionTally::Counts expected;
        expected.shown = 1;
        if (event) {
            expected.add(*event);
        }
        EXPECT_EQ(counts(), expected);
        ASSERT_EQ(service->outcomes().size(), remembered + (event ? 1 : 0));
        if (event) {
            EXPECT_EQ(service->outcomes().back().second.taken, takenText);
            EXPECT_EQ(service->outcomes().back().second.suggested, QStringLiteral(" lovely dinner. See you soon."));
            EXPECT_FALSE(service->outcomes().back().second.asked);
        }
    }
}

TEST_F(WritingCompanionOutcomesTest, OnlyTheNewest24OutcomesAreKeptAndNoneWhileLearningIsOff)
{
    std::vector<WritingCompanionService::Held> replies;
    for (int index = 0; index < 25; ++index) {
        replies.push_back(heldReply(QStringLiteral("reply %1").arg(index), true));
    }
    replies.push_back(heldReply(QStringLiteral("never shown"), false));
    WritingCompanionServicePeer::leftUnused(*service, replies);
    ASSERT_EQ(service->outcomes().size(), 24U);
    EXPECT_EQ(service->outcomes().front().second.suggested, QStringLiteral("reply 1"));
    EXPECT_EQ(service->outcomes().back().second.suggested, QStringLiteral("reply 24"));
    EXPECT_TRUE(service->outcomes().back().second.unused);
    EXPECT_TRUE(service->outcomes().back().second.asked);
    EXPECT_EQ(counts().notUsed, 25);

    state.companion.learnsFromWriting = false;
    service->settingsChanged();
    tally.removeAll();
    WritingCompanionServicePeer::leftUnused(*service, {heldReply(QStringLiteral("late"), true)});
    EXPECT_TRUE(service->outcomes().empty());
    EXPECT_EQ(counts().notUsed, 1);
}

TEST_F(WritingCompanionOutcomesTest, AFinishedMessageCountsRemovedAndEditedSuggestionsAndCarriesTheMostTelling)
{
    const QUuid emptied = QUuid::createUuid();
    const QUuid reworded = QUuid::createUuid();
    const QUuid kept = QUuid::createUuid();
    const QUuid lost = QUuid::createUuid();
    for (const auto& outcome :
         {taken(QStringLiteral("See you at noon."), emptied), taken(QStringLiteral("Thanks for the dinner."), reworded),
          taken(QStringLiteral("All the best,"), kept), taken(QStringLiteral("Not found anywhere."), lost)}) {
        WritingCompanionServicePeer::addOutcome(*service, fieldA, outcome);
    }
    WritingCompanionServicePeer::addOutcome(*service, fieldB, taken(QStringLiteral("Other field"), {}));
    WrittenMessage finished = message(QString());
    finished.revised = {{emptied, QStringLiteral(" \n")},
                        {reworded, QStringLiteral("Thanks for  a lovely dinner.")},
                        {kept, QStringLiteral("All the  best,\n")}};
    WritingCompanionServicePeer::finished(*service, finished);

    EXPECT_EQ(counts().removed, 1);
    EXPECT_EQ(counts().edited, 1);
    EXPECT_EQ(tally.weeks().at(0).surface, InterfaceSurface::document);
    ASSERT_EQ(knowledge.messages.size(), 1U);
    const auto& carried = knowledge.messages[0].suggestions;
    ASSERT_EQ(carried.size(), 4U);
    EXPECT_EQ(carried[0].sent, QStringLiteral(" \n"));
    EXPECT_EQ(carried[2].sent, QStringLiteral("All the  best,\n"));
    EXPECT_EQ(carried[3].sent, std::nullopt) << "not located, neither removed nor edited";
    ASSERT_EQ(service->outcomes().size(), 1U) << "the other field's outcome stays";

    // Of six outcomes the four most telling go on: the taken ones, the later first.
    tally.removeAll();
    for (int index = 0; index < 6; ++index) {
        SuggestionOutcome outcome = taken(QStringLiteral("Taken %1").arg(index), QUuid::createUuid());
        if (index == 4) {
            outcome.taken.clear();
        }
        WritingCompanionServicePeer::addOutcome(*service, fieldA, outcome);
    }
    WritingCompanionServicePeer::finished(*service, message(QStringLiteral("My own words")));
    ASSERT_EQ(knowledge.messages.size(), 2U);
    QStringList suggested;
    for (const auto& outcome : knowledge.messages[1].suggestions) {
        suggested.append(outcome.suggested);
    }
    EXPECT_EQ(suggested,
              (QStringList {QStringLiteral("Taken 1"), QStringLiteral("Taken 2"), QStringLiteral("Taken 3"),
                            QStringLiteral("Taken 5")}));
}

TEST_F(WritingCompanionOutcomesTest, AMessageWithNothingToLearnFromOrFromAnExcludedPlaceGoesNowhere)
{
    WritingCompanionServicePeer::addOutcome(*service, fieldA, taken(QStringLiteral("Not found."), QUuid::createUuid()));
    WritingCompanionServicePeer::finished(*service, message(QString()));
    EXPECT_TRUE(knowledge.messages.empty());
    EXPECT_TRUE(service->outcomes().empty()) << "collected all the same";

    state.companion.excludedSites = {QStringLiteral("mail.example.com")};
    service->settingsChanged();
    WritingCompanionServicePeer::addOutcome(*service, fieldA, taken(QStringLiteral("Kept."), QUuid::createUuid()));
    WrittenMessage excluded = message(QStringLiteral("My own words"));
    excluded.site = QStringLiteral("mail.example.com");
    WritingCompanionServicePeer::finished(*service, excluded);
    EXPECT_TRUE(knowledge.messages.empty());
    EXPECT_EQ(service->outcomes().size(), 1U) << "left until pushed out or cleared";
}

TEST_F(WritingCompanionOutcomesTest, AHeldReplyShownAndNeverTakenCountsAsNotUsedWhenItsMessageIsFinished)
{
    WritingCompanionServicePeer::hold(*service, heldReply(QStringLiteral("there, how are you?"), true));
    WritingCompanionServicePeer::hold(*service, heldReply(QStringLiteral("another field"), true, fieldA));
    WritingCompanionServicePeer::finished(*service, message(QStringLiteral("Hello Anna"), fieldB));
    EXPECT_EQ(counts().notUsed, 1);
    ASSERT_EQ(service->held().size(), 1U);
    EXPECT_EQ(service->held()[0].look.field, fieldA);
    ASSERT_EQ(knowledge.messages.size(), 1U);
    ASSERT_EQ(knowledge.messages[0].suggestions.size(), 1U);
    const SuggestionOutcome& outcome = knowledge.messages[0].suggestions[0];
    EXPECT_TRUE(outcome.asked);
    EXPECT_TRUE(outcome.unused);
    EXPECT_EQ(outcome.ending(), SuggestionOutcome::Ending::notUsed);
    EXPECT_EQ(outcome.id, std::nullopt);
}
