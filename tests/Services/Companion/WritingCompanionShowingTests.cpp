#include "CompanionFixture.h"

#include "Services/Knowledge/KnowledgeBase.h"

using namespace CompanionTesting;

namespace {

using Key = WritingSuggestionPanelKey;
using Kind = WritingSuggestions::Kind;

class WritingCompanionShowingTest : public CompanionTest { };

TEST_F(WritingCompanionShowingTest, AShownSuggestionIsCountedInTheWallClocksWeek)
{
    showReply(QStringLiteral("whole afternoon."));
    EXPECT_EQ(service->suggestionsShown(), 1);
    ASSERT_EQ(tally.weeks().size(), 1u);
    const auto& week = tally.weeks()[0];
    EXPECT_LE(week.start, wall);
    EXPECT_GT(week.start.addDays(7), wall);
    EXPECT_EQ(week.surface, InterfaceSurface::chat);
    EXPECT_FALSE(week.asked);
    EXPECT_TRUE(display.shows.back().allowsPartialAcceptance);
    EXPECT_TRUE(display.shows.back().announces);
}

TEST_F(WritingCompanionShowingTest, TheNotesBehindAShownSuggestionAreCountedAsUsedOnTheWallClock)
{
    const QUuid noteID = QUuid::createUuid();
    KnowledgeBase base;
    base.entries = {KnowledgeEntry::make(noteID, KnowledgeKind::person, QStringLiteral("Anna"),
                                         QStringLiteral("Anna prefers short replies"), {}, wall.addDays(-3),
                                         std::nullopt, std::nullopt, 1, {})};
    store.replace(base);
    showReply(QStringLiteral("lovely dinner."), typed(QStringLiteral("Hi Anna, thanks for the")));
    ASSERT_EQ(service->shown()->notes, std::vector<QUuid> {noteID});
    EXPECT_EQ(store.entry(noteID)->uses, 1);
    EXPECT_EQ(store.entry(noteID)->lastUsed, wall);
}

TEST_F(WritingCompanionShowingTest, KeysOnASuggestion)
{
    struct Case {
        const char* name;
        Key key;
        bool used;
        bool staysShown;
    };
    for (const auto& [name, key, used, staysShown] : std::vector<Case> {
             {"Tab takes it, closing it first", Key(Key::Case::accept), true, false},
             {"Escape dismisses it", Key(Key::Case::dismiss), true, false},
             {"Return closes it and reaches the app", Key(Key::Case::returnKey), false, false},
             {"another key closes it", Key(Key::Case::other), false, false},
             {"a screen key closes it", Key(Key::Case::screenPage), false, false},
             {"typing along keeps it", Key::typed(QStringLiteral(" ")), false, true},
             {"typing something else closes it", Key::typed(QStringLiteral("x")), false, false},
         }) {
        SCOPED_TRACE(name);
        service = make();
        service->settingsChanged();
        showReply(QStringLiteral("hello world"));
        EXPECT_EQ(service->handle(key), used);
        EXPECT_EQ(service->shown().has_value(), staysShown);
        EXPECT_EQ(display.visible, staysShown);
        model.releaseAll();
    }
}

TEST_F(WritingCompanionShowingTest, NoSuggestionLetsEveryKeyThrough)
{
    EXPECT_FALSE(service->handle(Key(Key::Case::accept)));
    EXPECT_FALSE(service->handle(Key(Key::Case::dismiss)));
}

TEST_F(WritingCompanionShowingTest, TypingTheSuggestionToItsEndClosesIt)
{
    showReply(QStringLiteral("hello world"));
    const QString text = service->shown()->text;
    const QString first = text.left(1);
    const QString second = text.mid(1, 1);
    EXPECT_FALSE(service->handle(Key::typed(first)));
    EXPECT_EQ(display.shows.back().text, text.mid(1));
    EXPECT_FALSE(service->handle(Key::typed(second)));
    EXPECT_EQ(display.shows.back().text, text.mid(2));
    EXPECT_FALSE(service->handle(Key::typed(text.mid(2) + QStringLiteral(" "))));
    EXPECT_FALSE(service->shown());
}

TEST_F(WritingCompanionShowingTest, AnyTypedCharacterClosesARewrite)
{
    WritingLook look = typed(QStringLiteral("Please "));
    look.hasSelection = true;
    look.selected = QStringLiteral("send the the report");
    see(look);
    WritingCompanionServicePeer::ask(*service, look, true, Kind::rewrite);
    model.answer(model.calls.size() - 1, QStringLiteral("send the report"));
    ASSERT_TRUE(service->shown());
    EXPECT_FALSE(service->handle(Key::typed(QStringLiteral("s"))));
    EXPECT_FALSE(service->shown());
}

TEST_F(WritingCompanionShowingTest, ClosingAShownHeldReplyWithoutRefusalHoldsItAgainAsShown)
{
    showHeldReply();
    EXPECT_EQ(service->suggestionsShown(), 1);
    service->close(false);
    ASSERT_EQ(service->held().size(), 1u);
    EXPECT_TRUE(service->held()[0].wasShown);

    see(typed(QStringLiteral("Hello"), fieldB));
    ASSERT_TRUE(service->shown());
    EXPECT_EQ(service->suggestionsShown(), 1) << "not counted again";
    EXPECT_EQ(tally.weeks()[0].counts.shown, 1);
}

TEST_F(WritingCompanionShowingTest, ReturnOnAPlacedReplyIsNoRefusal)
{
    WritingCompanionServicePeer::hold(*service,
                                      {typed(QStringLiteral("Hello Bo"), fieldB),
                                       QStringLiteral("how are you?"),
                                       Kind::draft,
                                       {},
                                       elapsed(),
                                       false,
                                       std::nullopt});
    WritingLook moved = typed(QStringLiteral("Hello"), fieldB);
    moved.after = QStringLiteral(" Bo");
    see(moved);
    observer->carets[0].completion(QRectF(300, 200, 2, 18));
    ASSERT_TRUE(service->shown());
    EXPECT_FALSE(service->handle(Key(Key::Case::returnKey)));
    EXPECT_FALSE(service->shown());
    EXPECT_EQ(service->held().size(), 1u) << "closed without a refusal, so held again";
}

TEST_F(WritingCompanionShowingTest, APanelThatCannotWatchKeysKeepsTheReplyHeldAndSaysWhy)
{
    display.fails = true;
    WritingCompanionServicePeer::hold(*service,
                                      {typed(QStringLiteral("Hello"), fieldB),
                                       QStringLiteral("there, how are you?"),
                                       Kind::draft,
                                       {},
                                       elapsed(),
                                       false,
                                       std::nullopt});
    see(typed(QStringLiteral("Hello"), fieldB));
    EXPECT_FALSE(service->shown());
    EXPECT_EQ(service->held().size(), 1u);
    EXPECT_EQ(service->suggestionProblem(),
              QStringLiteral("Tarvik could not watch for the Tab key. Another program may be using it."));

    display.fails = false;
    see(typed(QStringLiteral("Hello"), fieldB));
    EXPECT_TRUE(service->shown());
    EXPECT_FALSE(service->suggestionProblem());
}

TEST_F(WritingCompanionShowingTest, TheClickOutsideAndThePanelKeysReachTheService)
{
    showReply(QStringLiteral("whole afternoon."));
    ASSERT_TRUE(display.onKey);
    EXPECT_TRUE(display.onKey(Key(Key::Case::accept)));
    display.onClick();
    EXPECT_FALSE(service->shown());
    service.reset();
    EXPECT_FALSE(display.onKey(Key(Key::Case::accept))) << "false once the service is gone";
}

TEST_F(WritingCompanionShowingTest, KeysOnAScreenChoice)
{
    WritingLook screen = typed();
    screen.textScope = WritingTextScope::screenContext;
    const ScreenDraftLayout layout({{QStringLiteral("One two three"), QRectF(0, 0, 100, 10)},
                                    {QStringLiteral("four five six"), QRectF(0, 12, 100, 10)}});
    const ScreenDraftPosition start {1, 13};
    WritingCompanionServicePeer::setScreenChoice(*service, {QUuid::createUuid(), screen, {layout, start}, true});

    EXPECT_TRUE(service->handle(Key::screenPosition(-1, 0)));
    EXPECT_EQ(WritingCompanionServicePeer::screenChoice(*service)->choice.position.line, 0);
    EXPECT_TRUE(service->handle(Key(Key::Case::accept)));
    EXPECT_FALSE(service->handle(Key::typed(QStringLiteral("a"))));
    EXPECT_FALSE(WritingCompanionServicePeer::hasScreenChoice(*service));

    WritingCompanionServicePeer::setScreenChoice(*service, {QUuid::createUuid(), screen, {layout, start}, true});
    EXPECT_TRUE(service->handle(Key(Key::Case::dismiss)));
    EXPECT_FALSE(WritingCompanionServicePeer::hasScreenChoice(*service));

    screenAuthorized = false;
    WritingCompanionServicePeer::setScreenChoice(*service, {QUuid::createUuid(), screen, {layout, start}, true});
    EXPECT_TRUE(service->handle(Key(Key::Case::accept)));
    EXPECT_FALSE(service->handle(Key::typed(QStringLiteral("a"))));
    EXPECT_FALSE(WritingCompanionServicePeer::hasScreenChoice(*service));
}

}
