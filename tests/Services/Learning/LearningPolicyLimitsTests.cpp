#include "Services/Learning/LearningPolicy.h"
#include "Services/Learning/LearningTestValues.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

LearnedItem itemOf(LearnedItemKind kind, const QString& language, LearnedItemStatus status, double evidence)
{
    LearnedItem item(kind, QUuid::createUuid().toString(), "written", language, LearningOrigin::yourEdit, learningNow);
    item.status = status;
    item.evidence = evidence;
    return item;
}

void addItems(LearningState& state, int count, LearnedItemKind kind, const QString& language,
              LearnedItemStatus status = LearnedItemStatus::active, double evidence = 5)
{
    for (int index = 0; index < count; ++index) {
        state.items.push_back(itemOf(kind, language, status, evidence));
    }
}

}

TEST(LearningPolicyLimits, TheWeakestTrialCorrectionGoesFirst)
{
    LearningState state;
    addItems(state, 148, LearnedItemKind::correction, "en");
    state.items.push_back(itemOf(LearnedItemKind::correction, "en", LearnedItemStatus::trial, 9));
    LearnedItem weakTrial = itemOf(LearnedItemKind::correction, "en", LearnedItemStatus::trial, 3);
    // Stored long ago, so it decays below the newer trial item.
    weakTrial.evidence = 12;
    weakTrial.updatedAt = learningNow.addSecs(-2 * 3'888'000);
    state.items.push_back(weakTrial);
    state.items.push_back(itemOf(LearnedItemKind::correction, "en", LearnedItemStatus::active, 0.1));
    LearningPolicy::enforceLimits(state, learningNow);
    ASSERT_EQ(state.items.size(), 150u);
    EXPECT_TRUE(std::none_of(state.items.begin(), state.items.end(),
                             [&](const LearnedItem& item) { return item.id == weakTrial.id; }));
}

TEST(LearningPolicyLimits, AmongEquallyWeakActiveItemsTheEarlierGoes)
{
    LearningState state;
    addItems(state, 151, LearnedItemKind::correction, "en");
    const QUuid first = state.items.front().id;
    const QUuid second = state.items[1].id;
    LearningPolicy::enforceLimits(state, learningNow);
    ASSERT_EQ(state.items.size(), 150u);
    EXPECT_EQ(state.items.front().id, second);
    EXPECT_NE(state.items.front().id, first);
}

TEST(LearningPolicyLimits, CapsCountPerLanguageAndKind)
{
    LearningState state;
    for (const QString language : {"en", "no"}) {
        addItems(state, 150, LearnedItemKind::correction, language);
        addItems(state, 200, LearnedItemKind::term, language, LearnedItemStatus::trial);
    }
    const LearningState before = state;
    LearningPolicy::enforceLimits(state, learningNow);
    EXPECT_EQ(state, before);
}

TEST(LearningPolicyLimits, TheLongestRetiredItemGoesAndRemovedItemsStay)
{
    LearningState state;
    addItems(state, 20, LearnedItemKind::correction, "en", LearnedItemStatus::retired);
    for (LearnedItem& item : state.items) {
        item.removedByUser = true;
        item.updatedAt = learningNow.addSecs(-86'400 * 400);
    }
    addItems(state, 151, LearnedItemKind::term, "en", LearnedItemStatus::retired);
    state.items[100].updatedAt = learningNow.addSecs(-86'400);
    const QUuid oldest = state.items[100].id;
    LearningPolicy::enforceLimits(state, learningNow);
    ASSERT_EQ(state.items.size(), 170u);
    EXPECT_TRUE(std::none_of(state.items.begin(), state.items.end(),
                             [&](const LearnedItem& item) { return item.id == oldest; }));
}

TEST(LearningPolicyLimits, AProfileFadesItsWeightsBeforeAddingASighting)
{
    const LearningScope scope(InterfaceSurface::chat, "en");
    LearningState state;
    StyleProfile profile(scope, learningNow.addSecs(-3'888'000));
    TraitEstimate estimate(learningNow.addSecs(-3'888'000));
    estimate.present = 2.0;
    profile.traits["finalPeriod"] = estimate;
    profile.refinementKept = 2;
    state.profiles.push_back(profile);

    LearningObservation observation;
    observation.traits[StyleTrait::finalPeriod] = {true, 1.0};
    observation.traits[StyleTrait::initialCapital] = {false, 0.25};
    observation.refinement = RefinementOutcome::undone;
    LearningPolicy::updateProfile(observation, scope, state, learningNow);

    ASSERT_EQ(state.profiles.size(), 1u);
    const StyleProfile& updated = state.profiles.front();
    EXPECT_DOUBLE_EQ(updated.traits.at("finalPeriod").present, 2.0);
    EXPECT_EQ(updated.traits.at("finalPeriod").updatedAt, learningNow);
    EXPECT_DOUBLE_EQ(updated.traits.at("initialCapital").absent, 0.25);
    EXPECT_DOUBLE_EQ(updated.refinementKept, 1.0);
    EXPECT_DOUBLE_EQ(updated.refinementUndone, 1.0);
    EXPECT_EQ(updated.updatedAt, learningNow);

    LearningPolicy::updateProfile(LearningObservation(), LearningScope(InterfaceSurface::document, "en"), state,
                                  learningNow);
    EXPECT_EQ(state.profiles.size(), 1u);
}

TEST(LearningPolicyLimits, ExamplesAreKeptOnlyForShortChangedDictations)
{
    const LearningScope scope(InterfaceSurface::chat, "en");
    struct Case {
        const char* what;
        QString transcript;
        std::optional<QString> refined;
        QString finalText;
        bool userEdited;
        std::optional<RefinementOutcome> refinement;
        bool allowsExamples;
        bool kept;
    };
    const QString long281(281, QLatin1Char('a'));
    const std::vector<Case> cases {
        {"edited by the user", "hello there", std::nullopt, " Hello there. ", true, std::nullopt, true, true},
        {"rewritten and kept", "hello there", "Hello there.", "Hello there.", false, RefinementOutcome::kept, true,
         true},
        {"rewrite undone", "hello there", "Hello there.", "hello there!", true, RefinementOutcome::undone, true, false},
        {"neither rewritten nor edited", "hello there", std::nullopt, "Hello there.", false, std::nullopt, true, false},
        {"examples not allowed", "hello there", std::nullopt, "Hello there.", true, std::nullopt, false, false},
        {"differs only around the text", "hello there", std::nullopt, "  hello there\n", true, std::nullopt, true,
         false},
        {"too long", long281, std::nullopt, "short", true, std::nullopt, true, false},
    };
    for (const Case& test : cases) {
        DictationRecord record;
        record.scope = scope;
        record.historyID = QUuid::createUuid();
        record.transcript = test.transcript;
        record.refined = test.refined;
        record.allowsExamples = test.allowsExamples;
        LearningObservation observation;
        observation.userEdited = test.userEdited;
        observation.refinement = test.refinement;
        LearningState state;
        LearningPolicy::addExample(record, test.finalText, observation, state, learningNow);
        ASSERT_EQ(state.examples.size(), test.kept ? 1u : 0u) << test.what;
        if (test.kept) {
            EXPECT_EQ(state.examples.front().dictated, test.transcript.trimmed()) << test.what;
            EXPECT_EQ(state.examples.front().finished, test.finalText.trimmed()) << test.what;
            EXPECT_EQ(state.examples.front().historyID, record.historyID) << test.what;
            EXPECT_EQ(state.examples.front().date, learningNow) << test.what;
        }
    }
}

TEST(LearningPolicyLimits, ExamplesKeepTwelvePerScopeAndOneHundredTwentyInAll)
{
    const auto add = [](LearningState& state, const LearningScope& scope, const QString& text) {
        DictationRecord record;
        record.scope = scope;
        record.transcript = text;
        LearningObservation observation;
        observation.userEdited = true;
        LearningPolicy::addExample(record, text + "!", observation, state, learningNow);
    };
    LearningState state;
    const LearningScope chat(InterfaceSurface::chat, "en");
    const LearningScope mail(InterfaceSurface::document, "en");
    add(state, mail, "mail");
    for (int index = 0; index < 13; ++index) {
        add(state, chat, QString::number(index));
    }
    ASSERT_EQ(state.examples.size(), 13u);
    EXPECT_EQ(state.examples.front().dictated, "mail");
    EXPECT_EQ(state.examples[1].dictated, "1");

    for (int surface = 0; surface < 10; ++surface) {
        for (int index = 0; index < 12; ++index) {
            add(state, LearningScope(InterfaceSurface::chat, QString("l%1").arg(surface)), "x");
        }
    }
    ASSERT_EQ(state.examples.size(), 120u);
    EXPECT_EQ(state.examples.front().scope, LearningScope(InterfaceSurface::chat, "l0"));
}
