#include "CompanionFixture.h"

using namespace CompanionTesting;

namespace {

using Key = WritingSuggestionPanelKey;
using Kind = WritingSuggestions::Kind;
using Insertion = WritingObserver::Insertion;

const QString threeSentences = QStringLiteral("lovely dinner. It was great. See you soon.");

// Pastes wait for the test to finish them, so keys can arrive while one runs.
class WritingCompanionAcceptingTest : public CompanionTest {
public:
    WritingCompanionAcceptingTest()
    {
        observer->insertion = Insertion::needsPaste(QUuid::createUuid());
        observer->holdsPastes = true;
    }

    void finishPaste(std::size_t index, WritingInsertionResult result)
    {
        ASSERT_LT(index, observer->pastes.size());
        observer->pastes[index](result);
    }

    SuggestionTally::Counts counts() const
    {
        SuggestionTally::Counts total;
        for (const auto& week : tally.weeks()) {
            total.add(week.counts);
        }
        return total;
    }
};

}

TEST_F(WritingCompanionAcceptingTest, TabTakesTheRestIntoTheFieldItWasMadeFor)
{
    showReply(QStringLiteral("lovely dinner."));
    const WritingCompanionService::Shown shown = *service->shown();
    EXPECT_TRUE(service->handle(Key(Key::Case::accept)));
    EXPECT_FALSE(service->shown()) << "closed before anything is inserted";
    EXPECT_FALSE(display.visible);
    ASSERT_EQ(observer->insertions.size(), 1U);
    const auto& insertion = observer->insertions.front();
    EXPECT_EQ(insertion.text, shown.text);
    EXPECT_EQ(insertion.field, fieldA);
    EXPECT_EQ(insertion.range, std::nullopt);
    EXPECT_EQ(insertion.ownership, (WritingAcceptedSpan {shown.id, shown.text, shown.look.before, shown.look.after}));
    EXPECT_EQ(observer->tickets, std::vector<QUuid> {observer->insertion.ticket()});

    // A second Tab while the paste runs is no second insertion.
    EXPECT_FALSE(service->handle(Key(Key::Case::accept)));
    finishPaste(0, WritingInsertionResult::inserted);
    EXPECT_EQ(counts().takenWhole, 1);
    ASSERT_EQ(service->outcomes().size(), 1U);
    EXPECT_EQ(service->outcomes()[0].second.taken, shown.text);
    EXPECT_EQ(observer->insertions.size(), 1U);
}

TEST_F(WritingCompanionAcceptingTest, ControlRightTwiceOnThreeSentencesTakesTwoAndTheQueuedKeyRunsAfterTheFirst)
{
    showReply(threeSentences);
    const QString text = service->shown()->text;
    const QString first = *WritingSuggestions::nextSentence(text);
    const QString second = *WritingSuggestions::nextSentence(text.mid(first.size()));
    const QString third = text.mid(first.size() + second.size());

    EXPECT_TRUE(service->handle(Key(Key::Case::acceptSentence)));
    EXPECT_TRUE(service->handle(Key(Key::Case::acceptSentence))) << "queued and swallowed";
    ASSERT_EQ(observer->insertions.size(), 1U);
    EXPECT_EQ(observer->insertions[0].text, first);
    EXPECT_TRUE(service->shown()) << "a part leaves the suggestion up";

    finishPaste(0, WritingInsertionResult::inserted);
    ASSERT_EQ(observer->insertions.size(), 2U);
    EXPECT_EQ(observer->insertions[1].text, second);
    EXPECT_EQ(observer->insertions[1].ownership->text, first + second);
    EXPECT_EQ(display.shows.back().text, second + third);

    finishPaste(1, WritingInsertionResult::inserted);
    EXPECT_EQ(display.shows.back().text, third);
    EXPECT_FALSE(display.shows.back().announces);
    EXPECT_EQ(service->shown()->taken, first + second);
    EXPECT_EQ(counts().takenInPart + counts().takenWhole, 0) << "nothing is counted while it stays up";

    // Tab takes the rest: one whole taking.
    EXPECT_TRUE(service->handle(Key(Key::Case::accept)));
    EXPECT_EQ(observer->insertions.back().text, third);
    finishPaste(2, WritingInsertionResult::inserted);
    EXPECT_EQ(counts().takenWhole, 1);
    EXPECT_EQ(counts().takenInPart, 0);
}

TEST_F(WritingCompanionAcceptingTest, TheFieldShowingThePartBeforeItIsConfirmedKeepsTheRestUp)
{
    showReply(threeSentences);
    const QString text = service->shown()->text;
    const QString first = *WritingSuggestions::nextSentence(text);
    const auto calls = model.calls.size();
    service->handle(Key(Key::Case::acceptSentence));

    // The field is read between the paste and its confirmation.
    see(typed(QStringLiteral("Thanks for the") + first));
    ASSERT_TRUE(service->shown()) << "our own insertion closed the suggestion";
    finishPaste(0, WritingInsertionResult::inserted);
    ASSERT_TRUE(service->shown());
    EXPECT_EQ(service->shown()->taken, first);
    EXPECT_EQ(display.shows.back().text, text.mid(first.size()));
    EXPECT_EQ(model.calls.size(), calls) << "asked again for what is still shown";

    // Anything else in the field still closes it.
    see(typed(QStringLiteral("Thanks for nothing")));
    EXPECT_FALSE(service->shown());
}

TEST_F(WritingCompanionAcceptingTest, AQueuedKeyIsDroppedWhenThePartWasNotInserted)
{
    for (const auto result :
         {WritingInsertionResult::notAttempted, WritingInsertionResult::submitted, WritingInsertionResult::uncertain}) {
        SCOPED_TRACE(int(result));
        service = make();
        service->settingsChanged();
        observer->insertion = Insertion::needsPaste(QUuid::createUuid());
        observer->holdsPastes = true;
        showReply(threeSentences);
        service->handle(Key(Key::Case::acceptSentence));
        service->handle(Key(Key::Case::acceptSentence));
        finishPaste(0, result);
        EXPECT_EQ(observer->insertions.size(), 1U);
        EXPECT_FALSE(service->shown());
        model.releaseAll();
    }
}

TEST_F(WritingCompanionAcceptingTest, APartThatWouldTakeEverythingClosesTheSuggestionAndLetsTheKeyThrough)
{
    showReply(QStringLiteral("lovely dinner."));
    EXPECT_FALSE(service->handle(Key(Key::Case::acceptSentence)));
    EXPECT_FALSE(service->shown());
    EXPECT_TRUE(observer->insertions.empty());
    EXPECT_EQ(counts().turnedDown, 0);
}

TEST_F(WritingCompanionAcceptingTest, EscapeDuringAPartHidesAtOnceAndTheResultDecidesWhatIsRecorded)
{
    showReply(threeSentences);
    service->handle(Key(Key::Case::acceptSentence));
    EXPECT_TRUE(service->handle(Key(Key::Case::dismiss)));
    EXPECT_FALSE(service->shown());
    EXPECT_FALSE(display.visible);
    finishPaste(0, WritingInsertionResult::notAttempted);
    EXPECT_EQ(counts().turnedDown + counts().takenInPart, 0);
    EXPECT_TRUE(service->outcomes().empty());
    EXPECT_TRUE(service->held().empty());

    advance(2);
    showReply(threeSentences, typed(QStringLiteral("Thanks for your help with the"), fieldB));
    const QString first = *WritingSuggestions::nextSentence(service->shown()->text);
    service->handle(Key(Key::Case::acceptSentence));
    service->handle(Key(Key::Case::dismiss));
    finishPaste(1, WritingInsertionResult::inserted);
    EXPECT_EQ(counts().takenInPart, 1);
    ASSERT_EQ(service->outcomes().size(), 1U);
    EXPECT_EQ(service->outcomes()[0].second.taken, first);
}

TEST_F(WritingCompanionAcceptingTest, AHeldSuggestionNotTypedIntoGoesBackWhenNothingWasSent)
{
    observer->insertion = Insertion(Insertion::Case::unavailable);
    showHeldReply();
    service->handle(Key(Key::Case::accept));
    ASSERT_EQ(service->held().size(), 1U);
    EXPECT_TRUE(service->held()[0].wasShown);
    EXPECT_TRUE(service->outcomes().empty());
    EXPECT_EQ(counts().turnedDown, 0);
}

TEST_F(WritingCompanionAcceptingTest, AFailedInsertionIsExplainedBesideTheCaretOnlyWhileTheUserIsStillThere)
{
    const QString notSent =
        QStringLiteral("Tarvik couldn’t insert the draft. Nothing was sent. Return to the field and ask again.");
    const QString unconfirmed = QStringLiteral("Tarvik couldn’t confirm the insertion. The draft may already be in the "
                                               "field. Check before pasting again; Tarvik will not retry it.");
    struct Case {
        const char* name;
        WritingInsertionResult result;
        std::optional<QString> front;
        bool movedToAnotherField;
        QString problem;
        bool notice;
    };
    for (const auto& [name, result, front, moved, problem, notice] : std::vector<Case> {
             {"refused in front", WritingInsertionResult::notAttempted, QStringLiteral("org.example.chat"), false,
              notSent, true},
             {"unconfirmed in front", WritingInsertionResult::uncertain, QStringLiteral("org.example.chat"), false,
              unconfirmed, true},
             {"another app in front", WritingInsertionResult::notAttempted, QStringLiteral("org.example.mail"), false,
              notSent, false},
             {"another field read since", WritingInsertionResult::notAttempted, QStringLiteral("org.example.chat"),
              true, notSent, false},
         }) {
        SCOPED_TRACE(name);
        frontApp = front;
        notices.shown.clear();
        service = make();
        service->settingsChanged();
        observer->insertion = Insertion::needsPaste(QUuid::createUuid());
        observer->holdsPastes = true;
        showReply(QStringLiteral("lovely dinner."));
        service->handle(Key(Key::Case::accept));
        if (moved) {
            see(typed(QStringLiteral("Elsewhere"), fieldB));
        }
        finishPaste(0, result);
        EXPECT_EQ(service->suggestionProblem(), problem);
        ASSERT_EQ(notices.shown.size(), notice ? 1U : 0U);
        if (notice) {
            const NoDraftReason::Case reason = result == WritingInsertionResult::notAttempted
                ? NoDraftReason::Case::insertionNotSent
                : NoDraftReason::Case::insertionUnconfirmed;
            EXPECT_EQ(notices.shown[0].reason.kind(), reason);
            EXPECT_EQ(notices.shown[0].caret, caretA);
            EXPECT_EQ(notices.shown[0].area, std::nullopt);
        }
        model.releaseAll();
    }

    // A screen draft pasted and submitted clears the problem.
    observer->holdsPastes = false;
    observer->insertion = Insertion(Insertion::Case::pasted);
    advance(2);
    showReply(QStringLiteral("lovely dinner."), typed(QStringLiteral("Thanks for your help with the"), fieldB));
    service->handle(Key(Key::Case::accept));
    EXPECT_EQ(service->suggestionProblem(), std::nullopt);
}

TEST_F(WritingCompanionAcceptingTest, AnUnconfirmedInsertionByAReplacementIsMarkedAsInsertedInTheField)
{
    std::vector<QString> inserted;
    insertText = [&](const QString& text, const QUuid&, const std::optional<TextRange>&,
                     std::function<void(WritingInsertionResult)> completion) {
        inserted.push_back(text);
        completion(WritingInsertionResult::uncertain);
    };
    service = make();
    service->settingsChanged();
    showReply(QStringLiteral("lovely dinner."));
    const QString text = service->shown()->text;
    service->handle(Key(Key::Case::accept));
    EXPECT_EQ(inserted, std::vector<QString> {text});
    EXPECT_TRUE(observer->insertions.empty());
    ASSERT_EQ(observer->excluded.size(), 1U);
    EXPECT_EQ(observer->excluded[0].text, text);
    EXPECT_TRUE(observer->excluded[0].inserted);
    EXPECT_EQ(observer->excluded[0].field, fieldA);
}
