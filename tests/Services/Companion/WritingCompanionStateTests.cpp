#include "CompanionFixture.h"

using namespace CompanionTesting;

namespace {

using Timing = WritingCompanionSettings::SuggestionTiming;

class WritingCompanionStateTest : public CompanionTest {
public:
    // A suggestion on screen for field A, and a late reply held for field B.
    void showAndHold()
    {
        see(typed());
        model.answer(0, QStringLiteral("whole afternoon."));
        ASSERT_TRUE(service->shown());
        WritingCompanionServicePeer::hold(*service,
                                          {typed(QStringLiteral("Hello"), fieldB),
                                           QStringLiteral("there"),
                                           WritingSuggestions::Kind::draft,
                                           {},
                                           elapsed(),
                                           false,
                                           std::nullopt});
        ASSERT_EQ(service->held().size(), 1u);
    }
};

TEST_F(WritingCompanionStateTest, ACompanionThatIsNotReadyFollowsNothingAndEndsEverything)
{
    showAndHold();
    WritingCompanionServicePeer::ask(*service, typed(QStringLiteral("Hi"), fieldB), true);
    ASSERT_TRUE(service->hasRequest());

    state = cloudState(LLMProvider::openAI);
    state.rewriting.isCloudConnectionVerified = false;
    service->settingsChanged();

    EXPECT_FALSE(observer->policies.back().suggests);
    EXPECT_FALSE(observer->policies.back().learns);
    EXPECT_FALSE(observer->policies.back().excludedApps.isEmpty()) << "the exclusions stay";
    EXPECT_EQ(shortcuts.enabled, false);
    EXPECT_FALSE(service->hasRequest());
    EXPECT_FALSE(service->shown());
    EXPECT_TRUE(service->held().empty());
    EXPECT_FALSE(display.visible);
    EXPECT_EQ(knowledge.settingsChanges, 2);
}

TEST_F(WritingCompanionStateTest, OnlyTheTurnToOnRequestEndsWhatIsOnScreen)
{
    showAndHold();
    state.companion.suggestionTiming = Timing::onRequest;
    service->settingsChanged();
    EXPECT_FALSE(service->shown());
    EXPECT_TRUE(service->held().empty());
    EXPECT_FALSE(service->suggestsAsYouType());

    WritingCompanionServicePeer::hold(*service,
                                      {typed(QStringLiteral("Hello"), fieldB),
                                       QStringLiteral("there"),
                                       WritingSuggestions::Kind::draft,
                                       {},
                                       elapsed(),
                                       false,
                                       std::nullopt});
    state.companion.suggestionTiming = Timing::asYouType;
    service->settingsChanged();
    EXPECT_EQ(service->held().size(), 1u);
    EXPECT_TRUE(service->suggestsAsYouType());
    EXPECT_EQ(shortcuts.enabled, true);
}

TEST_F(WritingCompanionStateTest, OutcomesAreForgottenWhenTheExclusionsChangeEvenInOrder)
{
    state.companion.excludedSites = {QStringLiteral("a.example"), QStringLiteral("b.example")};
    service->settingsChanged();
    WritingCompanionServicePeer::addOutcome(*service, fieldA);

    service->settingsChanged();
    EXPECT_EQ(service->outcomes().size(), 1u);

    state.companion.excludedSites = {QStringLiteral("b.example"), QStringLiteral("a.example")};
    service->settingsChanged();
    EXPECT_TRUE(service->outcomes().empty());

    WritingCompanionServicePeer::addOutcome(*service, fieldA);
    state.writingContext.excludedBundleIdentifiers = {QStringLiteral("Org.Example.Mail")};
    service->settingsChanged();
    EXPECT_TRUE(service->outcomes().empty());
    EXPECT_TRUE(observer->policies.back().excludedApps.contains(QStringLiteral("org.example.mail")));

    WritingCompanionServicePeer::addOutcome(*service, fieldA);
    state.companion.learnsFromWriting = false;
    service->settingsChanged();
    EXPECT_TRUE(service->outcomes().empty());
}

TEST_F(WritingCompanionStateTest, TheDraftShortcutIsRegisteredOnceAndFollowsTheSuggestFlag)
{
    service->updateShortcut();
    service->settingsChanged();
    ASSERT_EQ(shortcuts.registered, QStringList {QStringLiteral("writingDraftShortcut")});
    EXPECT_EQ(shortcuts.enabled, true);

    state.companion.suggests = false;
    service->settingsChanged();
    EXPECT_EQ(shortcuts.registered.size(), 1);
    EXPECT_EQ(shortcuts.enabled, false);

    service.reset();
    shortcuts.handler(); // a press after the service went does nothing
}

TEST_F(WritingCompanionStateTest, DictationLetsGoOfTheFieldAndPassesOnItsStartAndEnd)
{
    service->dictationEnded();
    EXPECT_EQ(observer->dictationEnds, 0);

    see(typed());
    ASSERT_TRUE(service->hasRequest());
    service->dictationStarted();
    EXPECT_FALSE(service->hasRequest());
    EXPECT_EQ(observer->dictationStarts, 1);

    advance(2);
    see(typed());
    EXPECT_FALSE(service->hasRequest());
    EXPECT_EQ(model.calls.size(), 1u);

    service->dictationEnded();
    service->dictationEnded();
    EXPECT_EQ(observer->dictationEnds, 1);
    see(typed());
    EXPECT_TRUE(service->hasRequest()) << "the place was forgotten when dictation began";
}

TEST_F(WritingCompanionStateTest, AnAskedRequestKeepsRunningThroughDictation)
{
    WritingCompanionServicePeer::ask(*service, typed(), true);
    ASSERT_TRUE(service->hasRequest());
    service->dictationStarted();
    EXPECT_TRUE(service->hasRequest());
}

TEST_F(WritingCompanionStateTest, ForgettingEverythingReachesObserverTallyAndKnowledge)
{
    tally.record(SuggestionTally::Event::shown, InterfaceSurface::chat, false, wall);
    WritingCompanionServicePeer::addOutcome(*service, fieldA);
    service->forgetEverything();
    EXPECT_EQ(observer->discards, 1);
    EXPECT_TRUE(service->outcomes().empty());
    EXPECT_TRUE(tally.weeks().empty());
    EXPECT_EQ(knowledge.forgets, 1);
}

TEST_F(WritingCompanionStateTest, AnAsYouTypeRequestShowsProgressOnlyAfterThreeTenthsOfASecond)
{
    state.companion.showsProgressAtCursor = true;
    service->settingsChanged();
    see(typed());
    advance(0.34);
    EXPECT_FALSE(service->isDrafting());
    EXPECT_TRUE(display.progress.empty());
    advance(0.02);
    EXPECT_TRUE(service->isDrafting());
    ASSERT_EQ(display.progress.size(), 1u);
    EXPECT_EQ(display.progress[0], caretA);

    model.answer(0, QStringLiteral("whole afternoon."));
    EXPECT_FALSE(service->isDrafting());
    EXPECT_TRUE(display.visible);
}

TEST_F(WritingCompanionStateTest, AReplyWithinThreeTenthsOfASecondNeverSetsDrafting)
{
    QSignalSpy drafting(service.get(), &WritingCompanionService::isDraftingChanged);
    see(typed());
    advance(0.2);
    model.answer(0, QStringLiteral("whole afternoon."));
    advance(1);
    EXPECT_EQ(drafting.count(), 0);
    EXPECT_TRUE(display.progress.empty());
}

TEST_F(WritingCompanionStateTest, AnAskedRequestDraftsAtOnceWithoutProgressWhenTheCaretIsNotWanted)
{
    WritingCompanionServicePeer::ask(*service, typed(), true);
    EXPECT_TRUE(service->isDrafting());
    EXPECT_TRUE(display.progress.empty());
}

TEST_F(WritingCompanionStateTest, DraftingStaysOnWhileARequestSetAsideStillRuns)
{
    WritingCompanionServicePeer::ask(*service, typed(), true);
    WritingCompanionServicePeer::setAside(*service, fieldB);
    ASSERT_EQ(service->elsewhere().size(), 1u);
    WritingCompanionServicePeer::ask(*service, typed(QStringLiteral("Hello"), fieldB), true);
    model.answer(1, QStringLiteral("there, how are you?"));
    EXPECT_TRUE(service->isDrafting()) << "the first request still runs";
    model.answer(0, QStringLiteral("whole afternoon."));
    EXPECT_FALSE(service->isDrafting());
    EXPECT_EQ(service->held().size(), 2u) << "both replies came after the user moved on";
}

TEST_F(WritingCompanionStateTest, PinsFollowHeldRepliesAndAskedRequestsButNotTyping)
{
    see(typed());
    ASSERT_TRUE(service->hasRequest());
    EXPECT_TRUE(observer->pinned.isEmpty());
    model.answer(0, QString());

    WritingCompanionServicePeer::ask(*service, typed(QStringLiteral("Hello"), fieldB), true);
    EXPECT_EQ(observer->pinned, QSet<QUuid> {fieldB});
    model.answer(1, QStringLiteral("there, how are you?"));
    EXPECT_EQ(service->held().size(), 1u) << "the user is in field A";
    EXPECT_EQ(observer->pinned, QSet<QUuid> {fieldB});

    see(typed(QStringLiteral("Hello"), fieldB));
    ASSERT_TRUE(service->shown());
    EXPECT_TRUE(service->held().empty());
    EXPECT_EQ(observer->pinned, QSet<QUuid> {fieldB}) << "a shown held reply keeps its field";
    service->close(true);
    EXPECT_TRUE(observer->pinned.isEmpty());
}

}
