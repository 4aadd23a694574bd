#include "CompanionFixture.h"

using namespace CompanionTesting;

namespace {

using Key = WritingSuggestionPanelKey;

class WritingCompanionSeeingTest : public CompanionTest {
public:
    // A suggestion «hello world» on screen at the end of the typed text.
    void showHelloWorld()
    {
        const auto calls = model.calls.size();
        see(typed());
        ASSERT_EQ(model.calls.size(), calls + 1);
        model.answer(calls, QStringLiteral("hello world"));
        ASSERT_TRUE(service->shown());
        ASSERT_EQ(display.shows.back().text, service->shown()->text);
    }

    WritingLook withNearby(int words) const
    {
        WritingLook look = typed();
        look.nearby = CompanionTesting::words(words);
        return look;
    }
};

TEST_F(WritingCompanionSeeingTest, ATypedReadingIsAskedAboutWithItsPlace)
{
    see(typed());
    ASSERT_EQ(model.calls.size(), 1u);
    EXPECT_TRUE(service->hasRequest());
    EXPECT_FALSE(service->requestIsAsked());
    EXPECT_EQ(service->latestLook(), typed());
}

TEST_F(WritingCompanionSeeingTest, LettingGoOfTheFieldEndsTypingRequestsAndSuggestionsButNotAskedOnes)
{
    const auto visibleRegion = [] {
        WritingLook look = typed();
        look.textScope = WritingTextScope::visibleRegion;
        return look;
    };
    for (const std::optional<WritingLook>& gone : {std::optional<WritingLook>(), std::optional(visibleRegion())}) {
        SCOPED_TRACE(gone ? "visible region" : "absent");
        service = make();
        service->settingsChanged();
        showHelloWorld();
        see(gone);
        EXPECT_FALSE(service->shown());
        EXPECT_FALSE(display.visible);
        EXPECT_FALSE(service->latestLook());

        advance(1);
        see(typed(QStringLiteral("Thanks for the help")));
        ASSERT_TRUE(service->hasRequest());
        see(gone);
        EXPECT_FALSE(service->hasRequest());

        WritingCompanionServicePeer::ask(*service, typed(QStringLiteral("Dear Anna,")), true);
        see(gone);
        EXPECT_TRUE(service->hasRequest()) << "an asked request goes on";
        model.releaseAll();
    }
}

TEST_F(WritingCompanionSeeingTest, ExcludedAppsAndSitesAreLeftButTheReadingIsKept)
{
    state.writingContext.excludedBundleIdentifiers = {QStringLiteral("org.example.chat")};
    service->settingsChanged();
    see(typed());
    EXPECT_TRUE(model.calls.empty());
    EXPECT_TRUE(service->latestLook()) << "an asked draft may still use it";

    state.writingContext.excludedBundleIdentifiers.clear();
    state.companion.excludedSites = {QStringLiteral("example.com")};
    service->settingsChanged();
    WritingLook onSite = typed();
    onSite.site = QStringLiteral("mail.example.com");
    see(onSite);
    EXPECT_TRUE(model.calls.empty());
}

TEST_F(WritingCompanionSeeingTest, ScreenReadingsAreUsedOnlyUnderTheirConsentAndRevision)
{
    WritingLook screen = typed();
    screen.textScope = WritingTextScope::screenContext;
    screen.screenRevision = revision;
    see(screen);
    EXPECT_TRUE(service->latestLook());
    EXPECT_TRUE(model.calls.empty()) << "screen readings are never asked as the user types";

    ++revision;
    see(screen);
    EXPECT_FALSE(service->latestLook()) << "read before the user's last key press";

    screen.screenRevision.reset();
    screenAuthorized = false;
    see(screen);
    EXPECT_FALSE(service->latestLook());
}

TEST_F(WritingCompanionSeeingTest, AReadingWithoutACaretIsNeverAsked)
{
    WritingLook look = typed();
    look.caret.reset();
    see(look);
    EXPECT_TRUE(model.calls.empty());
}

TEST_F(WritingCompanionSeeingTest, TypingAlongMovesThePanelWithTheRestOfTheSuggestion)
{
    showHelloWorld();
    const QString text = service->shown()->text;
    const QString first = text.left(1);
    EXPECT_FALSE(service->handle(Key::typed(first)));
    ASSERT_EQ(display.shows.back().text, text.mid(1));

    WritingLook along = typed(typed().before + first);
    const QRectF moved = caretA.translated(8, 0);
    along.caret = moved;
    see(along);
    ASSERT_TRUE(service->shown());
    EXPECT_EQ(display.shows.back().text, text.mid(1));
    EXPECT_EQ(display.shows.back().caret, moved);
    EXPECT_FALSE(display.shows.back().announces);
    const auto shows = display.shows.size();

    see(along);
    EXPECT_EQ(display.shows.size(), shows) << "an unchanged caret moves nothing";

    see(typed(QStringLiteral("Something else")));
    EXPECT_FALSE(service->shown());
    EXPECT_FALSE(display.visible);
}

TEST_F(WritingCompanionSeeingTest, TypingDuringARequestCancelsItAndWaitsOutTheSecond)
{
    see(typed());
    advance(0.5);
    see(typed(QStringLiteral("Thanks for the help")));
    EXPECT_FALSE(service->hasRequest()) << "decided again, less than a second after the last request";
    EXPECT_TRUE(model.calls[0].token.stop_requested());
    EXPECT_EQ(model.calls.size(), 1u);

    advance(0.5);
    see(typed(QStringLiteral("Thanks for the help")));
    EXPECT_EQ(model.calls.size(), 2u);

    model.answer(0, QStringLiteral("late words"));
    EXPECT_FALSE(service->shown()) << "a cancelled request's reply is dropped";
    EXPECT_TRUE(service->hasRequest()) << "and does not end the request after it";
    EXPECT_FALSE(service->suggestionProblem());
}

TEST_F(WritingCompanionSeeingTest, APlaceIsAskedAgainOnlyWhenFiveMoreWordsAppearAround)
{
    see(withNearby(20));
    model.answer(0, QStringLiteral("[TARVIK_NOTHING_TO_ADD]"));
    ASSERT_FALSE(service->hasRequest());
    advance(2);

    see(withNearby(20));
    see(withNearby(24));
    EXPECT_EQ(model.calls.size(), 1u);
    see(withNearby(25));
    EXPECT_EQ(model.calls.size(), 2u);
}

TEST_F(WritingCompanionSeeingTest, ADismissedPlaceWaitsForNewTextOrFiveMoreWords)
{
    showHelloWorld();
    EXPECT_TRUE(service->handle(Key(Key::Case::dismiss)));
    EXPECT_FALSE(service->shown());
    advance(2);

    see(withNearby(24));
    EXPECT_EQ(model.calls.size(), 1u);
    see(withNearby(25));
    EXPECT_EQ(model.calls.size(), 2u);
}

TEST_F(WritingCompanionSeeingTest, PlaceTests)
{
    WritingLook blank = typed(QString());
    blank.nearby = QStringLiteral("Anna: lunch tomorrow?");
    WritingLook again = blank;
    again.field = fieldB;
    EXPECT_TRUE(WritingCompanionService::isSamePlace(blank, again)) << "found again under a new identifier";
    again.nearby = QStringLiteral("Bo: the report");
    EXPECT_FALSE(WritingCompanionService::isSamePlace(blank, again));

    WritingLook moved = typed(QStringLiteral("Thanks"));
    moved.after = QStringLiteral(" for the");
    EXPECT_EQ(WritingCompanionService::reading(moved, typed()), WritingCompanionService::Return::cursorMoved);
    EXPECT_EQ(WritingCompanionService::reading(typed(), typed()), WritingCompanionService::Return::asLeft);
    EXPECT_EQ(WritingCompanionService::reading(typed(QStringLiteral("Other"), fieldB), typed()), std::nullopt);

    const QString long300 = words(60, QStringLiteral("abcd"));
    EXPECT_TRUE(WritingCompanionService::sharesConversation(QStringLiteral("  \n"), QString()));
    EXPECT_FALSE(WritingCompanionService::sharesConversation(QString(), QStringLiteral("x")));
    EXPECT_TRUE(WritingCompanionService::sharesConversation(long300, long300.mid(110, 80)));
    EXPECT_FALSE(WritingCompanionService::sharesConversation(long300, QStringLiteral("something new")));

    EXPECT_EQ(WritingCompanionService::key(typed()),
              QStringLiteral("AAAAAAAA-0000-0000-0000-000000000001|Thanks for the|0||"));
}

}
