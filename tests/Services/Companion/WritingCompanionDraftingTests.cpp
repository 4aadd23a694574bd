#include "CompanionFixture.h"

using namespace CompanionTesting;

namespace {

using Case = NoDraftReason::Case;

// The reading field observation takes while an asked draft waits.
WritingLook asked(const QString& before = QStringLiteral("Thanks for the"), const QUuid& field = fieldA)
{
    WritingLook look = typed(before, field);
    look.isAsked = true;
    return look;
}

class WritingCompanionDraftingTest : public CompanionTest {
public:
    WritingCompanionDraftingTest()
    {
        state.companion.showsProgressAtCursor = true;
        service->settingsChanged();
    }

    std::vector<Case> shownReasons() const
    {
        std::vector<Case> reasons;
        for (const auto& noDraft : notices.shown) {
            reasons.push_back(noDraft.reason.kind());
        }
        return reasons;
    }
};

TEST_F(WritingCompanionDraftingTest, ASecondAskCancelsTheFirstWaitHidesTheNoticeAndWaitsAfresh)
{
    service->draftNow(true);
    EXPECT_EQ(observer->looksNow, 1);
    EXPECT_EQ(frontAppsPrepared, 1);
    advance(2);
    service->draftNow(true);
    EXPECT_EQ(observer->looksNow, 2);
    EXPECT_EQ(notices.hides, 2);

    advance(2.4);
    EXPECT_EQ(beeps, 0) << "the first wait was cancelled";
    advance(0.1);
    EXPECT_EQ(beeps, 1) << "no reading in 2.5 s and no reason: the beep";
    advance(10);
    EXPECT_EQ(beeps, 1);
}

TEST_F(WritingCompanionDraftingTest, AFieldFoundWaitsEightSecondsFromTheReportAndShowsEarlyProgress)
{
    service->draftNow(true);
    advance(2);
    reading_(caretA, true);
    EXPECT_TRUE(service->isDrafting());
    ASSERT_EQ(display.progress, std::vector<QRectF> {caretA});
    EXPECT_TRUE(display.showsProgress);

    advance(2);
    reading_(QRectF(1, 1, 2, 18), false);
    EXPECT_EQ(display.progress.size(), 1u) << "only the first report counts";
    advance(5.9);
    EXPECT_EQ(beeps, 0) << "the second report did not restart the wait";
    advance(0.1);
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(service->isDrafting());
    EXPECT_FALSE(display.showsProgress);
}

TEST_F(WritingCompanionDraftingTest, AnUnsettledReasonIsShownAtTheTimeOutOrDroppedForAUsableReading)
{
    const NoDraft unsupported {NoDraftReason::unsupportedApp(QStringLiteral("Chat")), std::nullopt, caretA};

    service->draftNow(true);
    cannotRead_(NoDraft {NoDraftReason::unreadableField(QStringLiteral("Chat")), std::nullopt, std::nullopt});
    cannotRead_(unsupported);
    EXPECT_TRUE(notices.shown.empty()) << "the field may still become readable";
    advance(2.5);
    EXPECT_EQ(notices.shown, std::vector<NoDraft> {unsupported}) << "the last reason, when the wait ends";
    EXPECT_EQ(beeps, 0);

    notices.shown.clear();
    service->draftNow(true);
    cannotRead_(unsupported);
    see(asked());
    ASSERT_EQ(model.calls.size(), 1u);
    EXPECT_TRUE(service->requestIsAsked());
    advance(3);
    EXPECT_TRUE(notices.shown.empty());
    EXPECT_EQ(beeps, 0);

    model.answer(0, QStringLiteral("hello world"));
    cannotRead_(unsupported);
    advance(3);
    EXPECT_TRUE(notices.shown.empty()) << "reasons while no draft waits are not shown";
}

TEST_F(WritingCompanionDraftingTest, ASettledRefusalEndsTheWaitAtOnce)
{
    service->draftNow(true);
    cannotRead_(NoDraft {NoDraftReason(Case::protectedField), std::nullopt, caretA});
    EXPECT_EQ(shownReasons(), std::vector {Case::protectedField});
    WritingLook untouched = asked();
    untouched.hasTyped = false;
    see(untouched);
    advance(3);
    EXPECT_TRUE(model.calls.empty()) << "the wait is over";
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(notices.shown.size(), 1u);
}

TEST_F(WritingCompanionDraftingTest, MissingAccessibilityShowsTheActionableNotice)
{
    service->draftNow(true);
    cannotRead_(NoDraft {NoDraftReason(Case::noAccessibility), std::nullopt, std::nullopt});
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].title, WritingNotice::accessibilityNeeded().title);
    EXPECT_TRUE(notices.shown.empty());
}

TEST_F(WritingCompanionDraftingTest, WithoutSuggestionsANotReadyCompanionSaysWhyAndAReadyOneBeeps)
{
    WritingLook look = typed();
    look.hasTyped = false;
    see(look);
    state.rewriting = rewriting(LLMProvider::ollama, QString());
    service->settingsChanged();
    service->draftNow(true);
    ASSERT_EQ(shownReasons(), std::vector {Case::noModel});
    EXPECT_EQ(notices.shown[0].caret, service->latestLook() ? look.caret : std::nullopt);
    EXPECT_EQ(notices.shown[0].reason.title(), QStringLiteral("Choose a model for writing first"));
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(observer->looksNow, 0);

    state = readyState();
    state.companion.suggests = false;
    service->settingsChanged();
    service->draftNow(true);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(notices.shown.size(), 1u);

    service->draftNow(false);
    EXPECT_EQ(beeps, 1) << "an ask that does not explain stays silent";
}

TEST_F(WritingCompanionDraftingTest, ARunningRequestThatCoversTheFieldBecomesAsked)
{
    see(typed());
    ASSERT_EQ(model.calls.size(), 1u);
    ASSERT_FALSE(service->requestIsAsked());
    service->draftNow(true);
    see(asked());
    EXPECT_EQ(model.calls.size(), 1u);
    EXPECT_TRUE(service->requestIsAsked());
    EXPECT_FALSE(model.calls[0].token.stop_requested());
}

TEST_F(WritingCompanionDraftingTest, TheSameSuggestionOnScreenIsLeftAlone)
{
    see(typed());
    model.answer(0, QStringLiteral("hello world"));
    ASSERT_TRUE(service->shown());
    const QUuid id = service->shown()->id;
    service->draftNow(true);
    see(asked());
    EXPECT_EQ(model.calls.size(), 1u);
    ASSERT_TRUE(service->shown());
    EXPECT_EQ(service->shown()->id, id);
    EXPECT_TRUE(display.visible);
}

TEST_F(WritingCompanionDraftingTest, AbstentionsAreExplainedOnlyWhileTheUserStaysInAnUnchangedField)
{
    const QString insufficient = QStringLiteral("[TARVIK_INSUFFICIENT_CONTEXT]");
    const QString nothing = QStringLiteral("[TARVIK_NOTHING_TO_ADD]");

    service->draftNow(true);
    see(asked());
    ASSERT_EQ(model.calls.size(), 1u);
    WritingLook elsewhere = typed(QStringLiteral("Other"), fieldB);
    elsewhere.hasTyped = false;
    see(elsewhere);
    model.answer(0, nothing);
    EXPECT_TRUE(notices.shown.empty()) << "the user moved to another field";

    service->draftNow(true);
    see(asked());
    ASSERT_EQ(model.calls.size(), 2u);
    WritingLook more = typed(QStringLiteral("Thanks for the help"));
    more.hasTyped = false;
    see(more);
    model.answer(1, insufficient);
    EXPECT_TRUE(notices.shown.empty()) << "the user typed more";

    service->draftNow(true);
    see(asked());
    ASSERT_EQ(model.calls.size(), 3u);
    model.answer(2, insufficient);
    ASSERT_EQ(shownReasons(), std::vector {Case::insufficientContext});
    EXPECT_EQ(notices.shown[0].reason.title(), QStringLiteral("Tarvik needs more context to write a draft"));
    EXPECT_EQ(notices.shown[0].caret, caretA);
}

TEST(NoDraftReasonAskingTest, NamesWhyAnAskedReadingHasNoKind)
{
    const auto selection = [](const QString& selected, qsizetype length) {
        WritingLook look = typed();
        look.hasSelection = true;
        look.selected = selected;
        look.length = length;
        return look;
    };
    const auto empty = [](InterfaceSurface surface) {
        WritingLook look = typed(QString());
        look.isEmpty = true;
        look.surface = surface;
        return look;
    };
    WritingLook search = typed();
    search.surface = InterfaceSurface::search;
    const struct {
        const char* name;
        WritingLook look;
        std::optional<NoDraftReason> reason;
    } rows[] = {
        {"a look with a kind", typed(), std::nullopt},
        {"a selection to rewrite", selection(QStringLiteral("Fix this"), 8), std::nullopt},
        {"a search field", search, NoDraftReason::notForWriting(InterfaceSurface::search)},
        {"6000 blank characters", selection(QString(6000, QLatin1Char(' ')), 6000),
         NoDraftReason(Case::blankSelection)},
        {"6001 characters", selection(QString(6001, QLatin1Char('a')), 6001), NoDraftReason(Case::selectionTooLong)},
        {"6001 blank characters", selection(QString(6001, QLatin1Char(' ')), 6001),
         NoDraftReason(Case::selectionTooLong)},
        {"unread text of length 12", selection(QString(), 12), NoDraftReason(Case::selectionTooLong)},
        {"an empty selection", selection(QString(), 0), NoDraftReason(Case::blankSelection)},
        {"an empty single-line field", empty(InterfaceSurface::singleLine), NoDraftReason(Case::emptySingleLine)},
        {"an empty chat field", empty(InterfaceSurface::chat), std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(NoDraftReason::asking(row.look), row.reason) << row.name;
    }
}

TEST_F(WritingCompanionDraftingTest, AnAskedRewriteOfTooLongASelectionIsExplained)
{
    service->draftNow(true);
    WritingLook look = asked();
    look.hasSelection = true;
    look.selected = QString(6001, QLatin1Char('a'));
    look.length = 6001;
    see(look);
    EXPECT_TRUE(model.calls.empty());
    ASSERT_EQ(shownReasons(), std::vector {Case::selectionTooLong});
    EXPECT_EQ(notices.shown[0].caret, caretA);
}

}
