#include "CompanionFixture.h"

using namespace CompanionTesting;

namespace {

using Key = WritingSuggestionPanelKey;

const QUuid consent {"cccccccc-0000-0000-0000-000000000003"};

ScreenDraftLayout canvasLayout()
{
    return ScreenDraftLayout({{QStringLiteral("One two three."), QRectF(0, 0, 100, 10)},
                              {QStringLiteral("four five six"), QRectF(0, 12, 100, 10)}});
}

// What field observation reads off an editor's canvas for an asked draft.
WritingLook canvas(const QString& nearby = QStringLiteral("One two three.\nfour five six"))
{
    WritingLook look = typed(QString());
    look.appName = QStringLiteral("Canvas");
    look.surface = InterfaceSurface::document;
    look.textScope = WritingTextScope::screenContext;
    look.isAsked = true;
    look.nearby = nearby;
    look.visualConsent = consent;
    look.screenLayout = canvasLayout();
    look.screenRevision = 7;
    return look;
}

class WritingCompanionScreenChoiceTest : public CompanionTest {
public:
    // Asks for a draft and answers with the canvas reading: the choice comes up at its preferred place.
    void offer()
    {
        service->draftNow(true);
        see(canvas());
        ASSERT_TRUE(WritingCompanionServicePeer::hasScreenChoice(*service));
        ASSERT_FALSE(display.choices.empty());
    }

    QUuid choiceID() const { return WritingCompanionServicePeer::screenChoice(*service)->id; }
    bool choiceIsUp() const { return WritingCompanionServicePeer::hasScreenChoice(*service) && display.visible; }
    bool closedWithoutAsking() const
    {
        return !WritingCompanionServicePeer::hasScreenChoice(*service) && !display.visible && model.calls.empty();
    }
};

TEST_F(WritingCompanionScreenChoiceTest, ArrowsMoveTheMarkUnderTheSameChoiceAndReturnDraftsAtTheMovedPlace)
{
    offer();
    const QUuid id = choiceID();
    EXPECT_EQ(display.choices.back().choice.position, (ScreenDraftPosition {1, 13}));
    EXPECT_EQ(display.choices.back().caret, caretA);
    EXPECT_EQ(display.choices.back().appName, QStringLiteral("Canvas"));

    EXPECT_TRUE(service->handle(Key::screenPosition(-1, 0)));
    ASSERT_EQ(display.choices.size(), 2u);
    EXPECT_EQ(display.choices.back().choice.position, (ScreenDraftPosition {0, 14}));
    EXPECT_EQ(choiceID(), id);

    EXPECT_TRUE(service->handle(Key(Key::Case::accept)));
    EXPECT_FALSE(WritingCompanionServicePeer::hasScreenChoice(*service));
    EXPECT_FALSE(display.visible);
    ASSERT_EQ(model.calls.size(), 1u);
    EXPECT_TRUE(model.calls[0].input.contains(QStringLiteral(R"("before":"One two three.")")));
    const ScreenDraftInsertion moved {QStringLiteral("One two three."), QStringLiteral(" four five six"),
                                      ScreenDraftInsertion::Source::confirmedScreen};
    ASSERT_TRUE(service->latestLook());
    EXPECT_EQ(service->latestLook()->screenInsertion, moved);
    EXPECT_TRUE(service->latestLook()->screenPrepared);

    see(canvas());
    EXPECT_EQ(service->latestLook()->screenInsertion, moved) << "a later reading of the same screen keeps the place";
    EXPECT_FALSE(WritingCompanionServicePeer::hasScreenChoice(*service));
}

TEST_F(WritingCompanionScreenChoiceTest, ShiftTabDraftsFromThePageWithoutAPlace)
{
    offer();
    EXPECT_TRUE(service->handle(Key(Key::Case::screenPage)));
    EXPECT_FALSE(WritingCompanionServicePeer::hasScreenChoice(*service));
    ASSERT_EQ(model.calls.size(), 1u);
    ASSERT_TRUE(service->latestLook());
    EXPECT_FALSE(service->latestLook()->screenInsertion);
    EXPECT_TRUE(service->latestLook()->screenPrepared);
}

TEST_F(WritingCompanionScreenChoiceTest, ALetterClosesTheChoiceAndReachesTheApp)
{
    offer();
    EXPECT_FALSE(service->handle(Key::typed(QStringLiteral("a"))));
    EXPECT_TRUE(closedWithoutAsking());
}

TEST_F(WritingCompanionScreenChoiceTest, ReadingsOfTheSameScreenLeaveTheChoiceUpAndAChangedScreenClosesIt)
{
    offer();
    see(canvas());
    EXPECT_TRUE(choiceIsUp());
    EXPECT_EQ(display.choices.size(), 1u) << "not shown again";

    see(canvas(QStringLiteral("One two three.\nfour five six seven")));
    EXPECT_TRUE(closedWithoutAsking());
}

TEST_F(WritingCompanionScreenChoiceTest, AConfirmationOfAnEarlierChoiceIsIgnored)
{
    offer();
    const auto earlier = display.choices.back();
    EXPECT_TRUE(service->handle(Key(Key::Case::dismiss)));
    offer();

    earlier.choose(earlier.choice);
    EXPECT_TRUE(choiceIsUp());
    EXPECT_TRUE(model.calls.empty());

    display.choices.back().choose(std::nullopt);
    EXPECT_EQ(model.calls.size(), 1u);
}

TEST_F(WritingCompanionScreenChoiceTest, AnUnusablePlaceKeepsTheChoiceUp)
{
    ScreenDraftLayout otherLayout({{QStringLiteral("Something else entirely"), QRectF(0, 0, 100, 10)}});
    const std::vector<std::pair<const char*, ScreenDraftChoice>> cases {
        {"a line outside the layout", {canvasLayout(), {5, 0}}},
        {"a character past the line's end", {canvasLayout(), {0, 15}}},
        {"another layout", {otherLayout, {0, 4}}},
    };
    offer();
    for (const auto& [name, choice] : cases) {
        display.choices.back().choose(choice);
        EXPECT_TRUE(choiceIsUp()) << name;
        EXPECT_TRUE(model.calls.empty()) << name;
    }
}

TEST_F(WritingCompanionScreenChoiceTest, AConfirmationWhenTheReadingNoLongerHoldsClosesTheChoiceAndAsksNothing)
{
    struct Case {
        const char* name;
        std::function<void(CompanionTest&)> change;
        WritingLook offered = canvas();
    };
    const std::vector<Case> cases {
        {"the screen changed", [](CompanionTest&) {}, canvas(QStringLiteral("One two three.\nfour"))},
        {"dictating", [](CompanionTest& test) { test.service->dictationStarted(); }},
        {"suggestions off",
         [](CompanionTest& test) {
             test.state.companion.suggests = false;
             test.service->settingsChanged();
         }},
        {"no latest reading", [](CompanionTest& test) { test.see(std::nullopt); }},
    };
    for (const auto& row : cases) {
        state = readyState();
        service = make();
        service->settingsChanged();
        display.choices.clear();
        see(canvas());
        row.change(*this);
        WritingCompanionServicePeer::offer(*service,
                                           {QUuid::createUuid(), row.offered, {canvasLayout(), {1, 13}}, true});
        ASSERT_FALSE(display.choices.empty()) << row.name;
        display.choices.back().choose(display.choices.back().choice);
        EXPECT_TRUE(closedWithoutAsking()) << row.name;
    }
}

TEST_F(WritingCompanionScreenChoiceTest, AHeldReplyForTheConfirmedReadingIsShownInsteadOfAsking)
{
    WritingLook page = canvas();
    page.screenPrepared = true;
    WritingCompanionServicePeer::hold(
        *service, {page, QStringLiteral("and seven."), WritingSuggestions::Kind::draft, {}, elapsed(), false, {}});
    offer();
    EXPECT_TRUE(service->handle(Key(Key::Case::screenPage)));
    EXPECT_TRUE(model.calls.empty());
    ASSERT_TRUE(service->shown());
    EXPECT_EQ(service->shown()->text, QStringLiteral("and seven."));
    EXPECT_TRUE(service->held().empty());
}

TEST_F(WritingCompanionScreenChoiceTest, APanelThatCannotShowTheChoiceDropsItAndSaysWhy)
{
    display.fails = true;
    display.visible = true;
    service->draftNow(true);
    see(canvas());
    EXPECT_TRUE(closedWithoutAsking());
    EXPECT_EQ(service->suggestionProblem(),
              QStringLiteral("Tarvik could not show the insertion context. Another program may be using its keys."));
}

TEST_F(WritingCompanionScreenChoiceTest, TheChoiceAnsweredAfterTheCompanionIsGoneDoesNothing)
{
    offer();
    const auto choose = display.choices.back().choose;
    service.reset();
    choose(std::nullopt);
    EXPECT_TRUE(model.calls.empty());
}

}
