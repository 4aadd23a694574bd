#include "Services/Learning/LearningTestValues.h"
#include "Services/Learning/PromptRevision.h"
#include "StoreOnState.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const LearningScope searchEnglish(InterfaceSurface::search, "en");
const QString fullStop = "End the text with a full stop.";

StyleProfile fullStopProfile(const LearningScope& scope, double present)
{
    StyleProfile profile(scope, learningNow.addDays(-3));
    TraitEstimate estimate(learningNow.addDays(-3));
    estimate.present = present;
    profile.traits[toRaw(StyleTrait::finalPeriod)] = estimate;
    return profile;
}

StyleGuide guide(const LearningScope& scope, QStringList notes)
{
    return StyleGuide {scope, std::move(notes), learningNow.addDays(-1), StyleGuideCheck {3, 10, 5}};
}

LearningSample sample(const LearningScope& scope)
{
    LearningSample result;
    result.id = QUuid::createUuid();
    result.date = learningNow;
    result.scope = scope;
    result.transcript = "hello";
    result.finished = "Hello.";
    return result;
}

std::vector<PromptRevision> learnedRevisions(const PromptHistoryStore& history)
{
    std::vector<PromptRevision> revisions;
    for (const PromptRevision& revision : history.revisions()) {
        if (revision.target.learned()) {
            revisions.push_back(revision);
        }
    }
    return revisions;
}

}

TEST(LearningStoreStyle, StyleTextListsGuideNotesThenProfileNotesOnce)
{
    LearningState state;
    state.profiles = {fullStopProfile(chatEnglish, 5)};
    state.guides = {guide(chatEnglish, {"Be brief.", "end the text with a full stop."})};
    StoreOnState subject(state);
    EXPECT_EQ(subject.store->styleText(chatEnglish), "- Be brief.\n- end the text with a full stop.");
    EXPECT_EQ(subject.store->styleText(searchEnglish), "");
}

TEST(LearningStoreStyle, SettingAGuideRaisesTheGenerationAndRecordsOnlyChangedText)
{
    LearningState state;
    state.guides = {guide(chatEnglish, {"Be brief."})};
    StoreOnState subject(state);

    subject.store->setGuide({"Be brief."}, std::nullopt, chatEnglish, learningNow);
    EXPECT_EQ(subject.store->styleGeneration(), 1);
    EXPECT_TRUE(learnedRevisions(subject.history).empty());
    ASSERT_EQ(subject.store->state().guides.size(), 1);
    EXPECT_EQ(subject.store->state().guides[0].updatedAt, learningNow);
    EXPECT_FALSE(subject.store->state().guides[0].check);
    EXPECT_TRUE(subject.saved());

    subject.store->setGuide({}, std::nullopt, chatEnglish, learningNow.addSecs(5));
    EXPECT_EQ(subject.store->styleGeneration(), 2);
    EXPECT_TRUE(subject.store->state().guides.empty());
    const auto revisions = learnedRevisions(subject.history);
    ASSERT_EQ(revisions.size(), 1);
    EXPECT_EQ(revisions[0].source, PromptRevisionSource::learned);
    EXPECT_EQ(revisions[0].text, "");
    EXPECT_EQ(revisions[0].guide, std::vector<QString>());
    EXPECT_EQ(revisions[0].profile, StyleProfile(chatEnglish, learningNow.addSecs(5)));
}

TEST(LearningStoreStyle, ARunReplacesTheScopesRunWithoutChangingTheStyle)
{
    StoreOnState subject(LearningState {});
    subject.store->recordRun(StyleLearningRun {chatEnglish, learningNow, StyleLearningOutcome::unchanged, "first"});
    subject.store->recordRun(StyleLearningRun {searchEnglish, learningNow, StyleLearningOutcome::unchanged, "other"});
    subject.store->recordRun(StyleLearningRun {chatEnglish, learningNow, StyleLearningOutcome::unchanged, "second"});
    const auto& runs = subject.store->state().runs;
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].detail, "other");
    EXPECT_EQ(runs[1].detail, "second");
    EXPECT_EQ(subject.store->styleGeneration(), 0);
    EXPECT_TRUE(subject.saved());
}

TEST(LearningStoreStyle, ForgettingAStyleClearsOnlyThatScopeAndRecordsTheEmptyStyle)
{
    LearningState state;
    state.profiles = {fullStopProfile(chatEnglish, 5), fullStopProfile(searchEnglish, 5)};
    state.guides = {guide(chatEnglish, {"Be brief."}), guide(searchEnglish, {"Be kind."})};
    state.examples = {StyleExample(chatEnglish, std::nullopt, "a", "A", learningNow),
                      StyleExample(searchEnglish, std::nullopt, "b", "B", learningNow)};
    state.runs = {StyleLearningRun {chatEnglish, learningNow, StyleLearningOutcome::unchanged, ""}};
    const LearningSamples samples {1, {sample(chatEnglish), sample(searchEnglish)}};
    StoreOnState subject(state, nullptr, samples);

    subject.store->forgetStyle(chatEnglish, learningNow);

    const LearningState& after = subject.store->state();
    EXPECT_EQ(after.profiles, std::vector {state.profiles[1]});
    EXPECT_EQ(after.guides, std::vector {state.guides[1]});
    EXPECT_EQ(after.examples, std::vector {state.examples[1]});
    EXPECT_TRUE(after.runs.empty());
    ASSERT_EQ(subject.store->samples().samples.size(), 1);
    EXPECT_EQ(subject.store->samples().samples[0].scope, searchEnglish);
    EXPECT_EQ(subject.store->styleGeneration(), 1);
    EXPECT_TRUE(subject.saved());
    EXPECT_TRUE(subject.savedSamples());
    const auto revisions = learnedRevisions(subject.history);
    ASSERT_EQ(revisions.size(), 1);
    EXPECT_EQ(revisions[0].text, "");
    EXPECT_EQ(revisions[0].profile, StyleProfile(chatEnglish, learningNow));
    EXPECT_EQ(revisions[0].guide, std::vector<QString>());

    // A scope with no style text leaves no revision, and without samples the samples stay unsaved.
    subject.store->forgetStyle(chatEnglish, learningNow);
    EXPECT_EQ(learnedRevisions(subject.history).size(), 1);
    EXPECT_FALSE(subject.savedSamples());
    EXPECT_EQ(subject.store->styleGeneration(), 2);
}

TEST(LearningStoreStyle, RestoringBringsBackAProfileAndGuideAsFresh)
{
    LearningState state;
    state.profiles = {fullStopProfile(chatEnglish, 5)};
    state.guides = {guide(chatEnglish, {"Be brief."})};
    StoreOnState subject(state);

    PromptRevision instruction;
    instruction.target = PromptRevisionTarget::defaultInstruction();
    instruction.profile = fullStopProfile(chatEnglish, 1);
    subject.store->restoreStyle(instruction, learningNow);
    EXPECT_EQ(subject.store->styleGeneration(), 0);
    EXPECT_EQ(subject.store->state().profiles, state.profiles);
    EXPECT_EQ(subject.store->state().guides, state.guides);
    EXPECT_FALSE(subject.saved());

    PromptRevision earlier;
    earlier.id = QUuid::createUuid();
    earlier.target = PromptRevisionTarget::learnedStyle(chatEnglish);
    earlier.text = "- Be kind.\n- End the text with a full stop.";
    earlier.source = PromptRevisionSource::learned;
    earlier.profile = fullStopProfile(chatEnglish, 9);
    earlier.guide = std::vector<QString> {"Be kind."};
    const QDateTime restoredAt = learningNow.addSecs(30);
    subject.store->restoreStyle(earlier, restoredAt);

    EXPECT_EQ(subject.store->styleGeneration(), 1);
    ASSERT_EQ(subject.store->state().profiles.size(), 1);
    const StyleProfile& profile = subject.store->state().profiles[0];
    EXPECT_EQ(profile.updatedAt, restoredAt);
    EXPECT_EQ(profile.traits.at(toRaw(StyleTrait::finalPeriod)).present, 9);
    EXPECT_EQ(profile.traits.at(toRaw(StyleTrait::finalPeriod)).updatedAt, restoredAt);
    ASSERT_EQ(subject.store->state().guides.size(), 1);
    EXPECT_EQ(subject.store->state().guides[0].notes, QStringList({"Be kind."}));
    EXPECT_FALSE(subject.store->state().guides[0].check);
    ASSERT_FALSE(subject.history.revisions().empty());
    EXPECT_EQ(subject.history.revisions().back().source, PromptRevisionSource::restored);
    EXPECT_TRUE(subject.saved());

    // The revision a forgotten style leaves restores an empty profile and no guide.
    subject.store->forgetStyle(chatEnglish, learningNow.addSecs(60));
    subject.store->setGuide({"Be loud."}, std::nullopt, chatEnglish, learningNow.addSecs(70));
    const PromptRevision emptied = learnedRevisions(subject.history).at(learnedRevisions(subject.history).size() - 2);
    ASSERT_EQ(emptied.text, "");
    subject.store->restoreStyle(emptied, learningNow.addSecs(80));
    EXPECT_EQ(subject.store->styleText(chatEnglish), "");
    EXPECT_TRUE(subject.store->state().guides.empty());
    ASSERT_EQ(subject.store->state().profiles.size(), 1);
    EXPECT_TRUE(subject.store->state().profiles[0].traits.empty());
}

TEST(LearningStoreStyle, StyleScopesListProfilesGuidesRunsThenSamples)
{
    const LearningScope documentEnglish(InterfaceSurface::document, "en");
    const LearningScope chatGerman(InterfaceSurface::chat, "de");
    LearningState state;
    state.guides = {guide(documentEnglish, {"x"}), guide(chatEnglish, {"y"})};
    state.profiles = {fullStopProfile(chatEnglish, 1)};
    state.runs = {StyleLearningRun {searchEnglish, learningNow, StyleLearningOutcome::unchanged, ""}};
    state.examples = {StyleExample(LearningScope(InterfaceSurface::slide, "en"), std::nullopt, "a", "b", learningNow)};
    StoreOnState subject(state, nullptr, LearningSamples {1, {sample(chatGerman), sample(chatEnglish)}});
    EXPECT_EQ(subject.store->styleScopes(), std::vector({chatEnglish, documentEnglish, searchEnglish, chatGerman}));
}

TEST(LearningStoreStyle, IngestRecordsTheStyleAFollowedDictationChanged)
{
    LearningState state;
    state.profiles = {fullStopProfile(chatEnglish, 2.5)};
    StoreOnState subject(state);
    DictationRecord record;
    record.scope = chatEnglish;
    record.transcript = "see you";
    record.pasted = "see you";
    LearningObservation observation;
    observation.words = 2;
    observation.traits[StyleTrait::finalPeriod] = TraitObservation {true, 0.25};

    // Not yet settled: the state changes, the style text does not.
    subject.store->ingest(record, "See you.", observation, learningNow.addDays(-3));
    EXPECT_TRUE(learnedRevisions(subject.history).empty());

    observation.traits[StyleTrait::finalPeriod] = TraitObservation {true, 1};
    subject.store->ingest(record, "See you.", observation, learningNow.addDays(-3));
    const auto revisions = learnedRevisions(subject.history);
    ASSERT_EQ(revisions.size(), 1);
    EXPECT_EQ(revisions[0].text, "- " + fullStop);
    EXPECT_EQ(revisions[0].profile, subject.store->state().profiles[0]);
    EXPECT_EQ(revisions[0].guide, std::vector<QString>());
}
