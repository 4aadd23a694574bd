#include "CompanionFixture.h"

#include "Services/Knowledge/KnowledgeBase.h"
#include "Services/LLMPostProcessingError.h"
#include "Utilities/TextMetrics.h"

using namespace CompanionTesting;

namespace {

using Kind = WritingSuggestions::Kind;
using Held = WritingCompanionService::Held;

class WritingCompanionAskingTest : public CompanionTest {
public:
    Held heldFor(const QUuid& field, const QString& before = QStringLiteral("Hello"))
    {
        return {typed(before, field), QStringLiteral("there, how are you?"), Kind::draft, {}, elapsed(), false,
                std::nullopt};
    }
};

TEST(WritingCompanionBudgets, OutputGrowsWithTheSelectionAndInputWithTheProvider)
{
    EXPECT_EQ(WritingCompanionService::outputBudget(Kind::draft, 5000), 1000);
    EXPECT_EQ(WritingCompanionService::outputBudget(Kind::reply, 0), 1000);
    EXPECT_EQ(WritingCompanionService::outputBudget(Kind::rewrite, 319), 240);
    EXPECT_EQ(WritingCompanionService::outputBudget(Kind::rewrite, 320), 240);
    EXPECT_EQ(WritingCompanionService::outputBudget(Kind::rewrite, 400), 270);
    EXPECT_EQ(WritingCompanionService::outputBudget(Kind::rewrite, 6080), 2400);
    EXPECT_EQ(WritingCompanionService::outputBudget(Kind::rewrite, 9000), 2400);
    EXPECT_EQ(WritingCompanionService::inputBudget(false, 2400), 5536);
    EXPECT_EQ(WritingCompanionService::inputBudget(true, 2400), 48000);
}

TEST_F(WritingCompanionAskingTest, ARequestCarriesTheCompanionsGenerationSettingsAndTime)
{
    see(typed());
    ASSERT_EQ(model.calls.size(), 1u);
    const auto& call = model.calls[0];
    EXPECT_EQ(call.instructions, WritingSuggestions::instructions());
    EXPECT_EQ(call.configuration.refinementMode, LocalLLMRefinementMode::fast);
    EXPECT_EQ(call.settings, (LocalLLMGenerationSettings {8192, 1000, true, QStringLiteral("15m"), 0.1, false}));
    EXPECT_EQ(call.timeout, std::chrono::seconds(40));
}

TEST_F(WritingCompanionAskingTest, AnAskedRequestMayLookThingsUpWithNinetySeconds)
{
    state = cloudState(LLMProvider::claudeCode);
    state.companion.lookupGrant = WritingCompanionSettings::grant(state.rewriting);
    service->settingsChanged();
    WritingCompanionServicePeer::ask(*service, typed(), true);
    see(typed());
    ASSERT_EQ(model.calls.size(), 1u) << "an asked request is not asked again as the user types";
    EXPECT_TRUE(model.calls[0].settings.allowsLookups);
    EXPECT_EQ(model.calls[0].timeout, std::chrono::seconds(90));

    model.answer(0, QString());
    advance(1);
    see(typed(QStringLiteral("Thanks for the help")));
    ASSERT_EQ(model.calls.size(), 2u);
    EXPECT_FALSE(model.calls[1].settings.allowsLookups) << "typing never looks things up";
}

TEST_F(WritingCompanionAskingTest, ALongRewriteOutgrowsALocalModelButNotACloudOne)
{
    WritingLook look = typed(QStringLiteral("Draft: "));
    look.hasSelection = true;
    look.selected = words(1217, QStringLiteral("text")); // 6,084 characters
    WritingCompanionServicePeer::ask(*service, look, true, Kind::rewrite);
    EXPECT_TRUE(model.calls.empty()) << "5,536 bytes leave no room for the selection";

    state = cloudState(LLMProvider::openAI);
    service->settingsChanged();
    WritingCompanionServicePeer::ask(*service, look, true, Kind::rewrite);
    ASSERT_EQ(model.calls.size(), 1u);
    EXPECT_EQ(model.calls[0].settings.maximumOutputTokens, 2400);
    EXPECT_GT(TextMetrics::utf8Length(model.calls[0].input), 6084);
}

TEST_F(WritingCompanionAskingTest, OnlyALocalModelOrAGrantedCloudOneSeesNotesLearnedFromDictation)
{
    auto note = KnowledgeEntry::make(QUuid::createUuid(), KnowledgeKind::person, QStringLiteral("Anna"),
                                     QStringLiteral("Anna prefers short replies"), {}, wall.addDays(-3), std::nullopt,
                                     std::nullopt, 1, {});
    note.learnedFromDictation = true;
    KnowledgeBase base;
    base.entries = {note};
    store.replace(base);
    const WritingLook look = typed(QStringLiteral("Hi Anna, thanks for the"));

    struct Case {
        const char* name;
        WritingCompanionService::State state;
        bool seesNote;
    };
    auto granted = cloudState(LLMProvider::openAI);
    granted.learning.knowledgeGrant =
        LearningSettings::CloudGrant {granted.rewriting.provider, granted.rewriting.consentDestination()};
    for (const auto& [name, settings, seesNote] : std::vector<Case> {
             {"local", readyState(), true},
             {"cloud without a knowledge grant", cloudState(LLMProvider::openAI), false},
             {"cloud with one", granted, true},
         }) {
        SCOPED_TRACE(name);
        state = settings;
        service->settingsChanged();
        const auto calls = model.calls.size();
        WritingCompanionServicePeer::ask(*service, look, true);
        ASSERT_EQ(model.calls.size(), calls + 1);
        EXPECT_EQ(model.calls.back().input.contains(QStringLiteral("prefers short replies")), seesNote);
        model.releaseAll();
    }
}

TEST_F(WritingCompanionAskingTest, AnEmptyCopilotReplyIsAskedOnceMoreWithTheTimeLeft)
{
    state = cloudState(LLMProvider::githubCopilot);
    service->settingsChanged();
    see(typed());
    advance(10);
    model.fail(0, std::make_exception_ptr(LLMPostProcessingError(LLMPostProcessingError::Case::harnessNoResponse)));
    ASSERT_EQ(model.calls.size(), 2u);
    EXPECT_EQ(model.calls[1].timeout, std::chrono::seconds(30));
    EXPECT_EQ(model.calls[1].input, model.calls[0].input);

    model.fail(1, std::make_exception_ptr(LLMPostProcessingError(LLMPostProcessingError::Case::harnessNoResponse)));
    EXPECT_EQ(model.calls.size(), 2u) << "never a second retry";
    ASSERT_TRUE(service->suggestionProblem());
    EXPECT_TRUE(service->suggestionProblem()->startsWith(QStringLiteral("The last suggestion failed. ")));
    EXPECT_FALSE(service->hasRequest());
}

TEST_F(WritingCompanionAskingTest, AnEmptyReplyFromAnotherAgentToolIsAFailure)
{
    state = cloudState(LLMProvider::claudeCode);
    service->settingsChanged();
    see(typed());
    const LLMPostProcessingError error(LLMPostProcessingError::Case::harnessNoResponse);
    model.fail(0, std::make_exception_ptr(error));
    EXPECT_EQ(model.calls.size(), 1u);
    EXPECT_EQ(service->suggestionProblem(),
              QStringLiteral("The last suggestion failed. ") + QString::fromUtf8(error.what()));
}

TEST_F(WritingCompanionAskingTest, AnAbstentionClearsTheProblemAndShowsNothing)
{
    see(typed());
    model.fail(0, std::make_exception_ptr(std::runtime_error("")));
    EXPECT_EQ(service->suggestionProblem(), QStringLiteral("The last suggestion failed. The request failed."));

    advance(1);
    see(typed(QStringLiteral("Thanks for the help")));
    model.answer(1, QStringLiteral("[TARVIK_INSUFFICIENT_CONTEXT]"));
    EXPECT_FALSE(service->suggestionProblem());
    EXPECT_FALSE(service->shown());
    EXPECT_FALSE(service->hasRequest());
}

TEST_F(WritingCompanionAskingTest, AnAskedReplyForAFieldTheUserLeftIsHeldUntilTheyReturn)
{
    see(typed());
    model.answer(0, QString());
    WritingCompanionServicePeer::ask(*service, typed(QStringLiteral("Dear Bo,"), fieldB), true);
    model.answer(1, QStringLiteral("I hope you are well."));
    ASSERT_EQ(service->held().size(), 1u);
    EXPECT_FALSE(service->shown());

    see(typed(QStringLiteral("Dear Bo,"), fieldB));
    ASSERT_TRUE(service->shown());
    EXPECT_TRUE(service->held().empty());
    ASSERT_EQ(tally.weeks().size(), 1u);
    EXPECT_TRUE(tally.weeks()[0].asked) << "a reply that went through the held ones counts as asked";
}

TEST_F(WritingCompanionAskingTest, AnAskedReplyIsShownAtOnceWhenTheUserIsStillThere)
{
    see(typed());
    model.answer(0, QString());
    WritingCompanionServicePeer::ask(*service, typed(), true);
    model.answer(1, QStringLiteral("whole afternoon."));
    EXPECT_TRUE(service->shown());
    EXPECT_TRUE(service->held().empty());
}

TEST_F(WritingCompanionAskingTest, AReplyHeldWhileASuggestionIsOnScreenWaits)
{
    see(typed());
    model.answer(0, QStringLiteral("whole afternoon."));
    ASSERT_TRUE(service->shown());
    const QUuid onScreen = service->shown()->id;
    WritingCompanionServicePeer::ask(*service, typed(QStringLiteral("Dear Bo,"), fieldB), true);
    model.answer(1, QStringLiteral("I hope you are well."));
    EXPECT_EQ(service->held().size(), 1u);
    ASSERT_TRUE(service->shown());
    EXPECT_EQ(service->shown()->id, onScreen);
}

TEST_F(WritingCompanionAskingTest, HeldRepliesKeepOnePerFieldAndAtMostFour)
{
    std::vector<QUuid> fields;
    for (int index = 0; index < 5; ++index) {
        fields.push_back(QUuid::createUuid());
    }
    WritingCompanionServicePeer::hold(*service, heldFor(fields[0]));
    WritingCompanionServicePeer::hold(*service, heldFor(fields[0], QStringLiteral("Hi")));
    ASSERT_EQ(service->held().size(), 1u);
    EXPECT_EQ(service->held()[0].look.before, QStringLiteral("Hi"));

    for (int index = 1; index < 5; ++index) {
        WritingCompanionServicePeer::hold(*service, heldFor(fields[index]));
    }
    ASSERT_EQ(service->held().size(), 4u);
    EXPECT_EQ(service->held().front().look.field, fields[1]);
    EXPECT_EQ(service->held().back().look.field, fields[4]);
    EXPECT_EQ(observer->pinned, (QSet<QUuid> {fields[1], fields[2], fields[3], fields[4]}));
}

TEST_F(WritingCompanionAskingTest, AHeldReplySurvivesABriefChangeButNotThreeSeconds)
{
    see(typed());
    model.answer(0, QString());
    WritingCompanionServicePeer::hold(*service, heldFor(fieldB));

    see(typed(QStringLiteral("Hello, Bo"), fieldB));
    advance(2.9);
    see(typed(QStringLiteral("Hello, Bo!"), fieldB));
    ASSERT_EQ(service->held().size(), 1u);
    advance(0.1);
    see(typed(QStringLiteral("Hello, Bo!"), fieldB));
    EXPECT_TRUE(service->held().empty());
}

TEST_F(WritingCompanionAskingTest, AHeldReplyReturnsWhenTheFieldFitsAgainInTime)
{
    see(typed());
    model.answer(0, QString());
    WritingCompanionServicePeer::hold(*service, heldFor(fieldB));
    see(typed(QStringLiteral("Hello, Bo"), fieldB));
    advance(2);
    see(typed(QStringLiteral("Hello"), fieldB));
    EXPECT_TRUE(service->shown()) << "the text is back as it was";
}

TEST_F(WritingCompanionAskingTest, HeldRepliesExpireAfterFifteenMinutesWhereverTheUserIs)
{
    WritingCompanionServicePeer::hold(*service, heldFor(fieldB));
    advance(900);
    see(typed());
    EXPECT_EQ(service->held().size(), 1u);
    advance(1);
    model.releaseAll();
    see(typed(QStringLiteral("Something else")));
    EXPECT_TRUE(service->held().empty());
}

TEST_F(WritingCompanionAskingTest, AHeldReplyIsRevealedAtItsPlaceAfterTheCaretMoved)
{
    WritingCompanionServicePeer::hold(*service, heldFor(fieldB, QStringLiteral("Hello Bo")));
    WritingLook moved = typed(QStringLiteral("Hello"), fieldB);
    moved.after = QStringLiteral(" Bo");
    see(moved);
    ASSERT_EQ(observer->carets.size(), 1u);
    EXPECT_EQ(observer->carets[0].location, 8);
    EXPECT_FALSE(service->shown());

    see(moved); // a second reveal waits for the first
    EXPECT_EQ(observer->carets.size(), 1u);

    const QRectF there(300, 200, 2, 18);
    observer->carets[0].completion(there);
    ASSERT_TRUE(service->shown());
    EXPECT_EQ(service->shown()->place, (TextRange {8, 0}));
    EXPECT_EQ(display.shows.back().caret, there);
    EXPECT_FALSE(display.shows.back().allowsPartialAcceptance);
    EXPECT_TRUE(service->held().empty());
}

TEST_F(WritingCompanionAskingTest, ARevealAfterTheUserTypedPlacesNothing)
{
    WritingCompanionServicePeer::hold(*service, heldFor(fieldB, QStringLiteral("Hello Bo")));
    WritingLook moved = typed(QStringLiteral("Hello"), fieldB);
    moved.after = QStringLiteral(" Bo");
    see(moved);
    see(typed(QStringLiteral("Hello Bob"), fieldB));
    observer->carets[0].completion(QRectF(300, 200, 2, 18));
    EXPECT_FALSE(service->shown());
    EXPECT_EQ(service->held().size(), 1u);
}

}
