#include "Services/Learning/StoreOnState.h"
#include "Views/Screens/Knowledge/KnowledgeContents.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QDateTime contentsNow(QDate(2026, 3, 18), QTime(15, 30), QTimeZone::utc());
const LearningScope chatScope(InterfaceSurface::chat, QStringLiteral("en"));
const LearningScope documentScope(InterfaceSurface::document, QStringLiteral("en"));
const LearningScope terminalScope(InterfaceSurface::terminal, QStringLiteral("en"));

LearnedItem learnedItemOf(LearnedItemKind kind, const QString& written, LearnedItemStatus status, qint64 daysAgo)
{
    LearnedItem learned(kind, written.toLower(), written, QStringLiteral("en"), LearningOrigin::yourEdit,
                        contentsNow.addDays(-daysAgo));
    learned.status = status;
    return learned;
}

QStringList writtenForms(const std::vector<LearnedItem>& items)
{
    QStringList words;
    for (const LearnedItem& learned : items) {
        words.append(learned.written);
    }
    return words;
}

// A profile of the scope whose every habit has `present` and `absent` as its evidence.
StyleProfile profileOfEvidence(const LearningScope& scope, double present, double absent, const QDateTime& updated)
{
    StyleProfile profile(scope, updated);
    for (const StyleTrait trait : allStyleTraits) {
        TraitEstimate estimate(updated);
        estimate.present = present;
        estimate.absent = absent;
        profile.traits[toRaw(trait)] = estimate;
    }
    return profile;
}

LearningSample keptSampleOf(const LearningScope& scope, const QDateTime& date)
{
    LearningSample sample;
    sample.date = date;
    sample.scope = scope;
    sample.transcript = QStringLiteral("see you at ten");
    sample.finished = QStringLiteral("See you at ten.");
    return sample;
}

}

TEST(KnowledgeContentsTest, EachWordListPutsItemsInUseBeforeThoseOnTrialTheLatestSeenFirstInEach)
{
    LearningState state;
    state.items = {
        learnedItemOf(LearnedItemKind::correction, QStringLiteral("Trial new"), LearnedItemStatus::trial, 0),
        learnedItemOf(LearnedItemKind::correction, QStringLiteral("Active old"), LearnedItemStatus::active, 9),
        learnedItemOf(LearnedItemKind::term, QStringLiteral("Kelmora"), LearnedItemStatus::active, 1),
        learnedItemOf(LearnedItemKind::correction, QStringLiteral("Retired"), LearnedItemStatus::retired, 0),
        learnedItemOf(LearnedItemKind::correction, QStringLiteral("Trial old"), LearnedItemStatus::trial, 5),
        learnedItemOf(LearnedItemKind::correction, QStringLiteral("Active new"), LearnedItemStatus::active, 2),
        learnedItemOf(LearnedItemKind::term, QStringLiteral("Tarvik"), LearnedItemStatus::trial, 0),
    };
    const StoreOnState learning(state);

    EXPECT_EQ(writtenForms(KnowledgeContents::corrections(*learning.store)),
              QStringList({"Active new", "Active old", "Trial new", "Trial old"}));
    EXPECT_EQ(writtenForms(KnowledgeContents::spellings(*learning.store)), QStringList({"Kelmora", "Tarvik"}));
}

TEST(KnowledgeContentsTest, RetiredListsBothKindsByTheirLatestChangeKeepingTheStoreOrderForTies)
{
    LearningState state;
    state.items = {
        learnedItemOf(LearnedItemKind::term, QStringLiteral("Last week"), LearnedItemStatus::retired, 7),
        learnedItemOf(LearnedItemKind::correction, QStringLiteral("In use"), LearnedItemStatus::active, 0),
        learnedItemOf(LearnedItemKind::correction, QStringLiteral("Today first"), LearnedItemStatus::retired, 0),
        learnedItemOf(LearnedItemKind::term, QStringLiteral("Today second"), LearnedItemStatus::retired, 0),
    };
    const StoreOnState learning(state);

    EXPECT_EQ(writtenForms(KnowledgeContents::retired(*learning.store)),
              QStringList({"Today first", "Today second", "Last week"}));
}

TEST(KnowledgeContentsTest, StyleScopesLeaveOutAScopeWithNothingSettledUntilItKeepsASample)
{
    LearningState state;
    state.profiles = {profileOfEvidence(chatScope, 0.5, 0.4, contentsNow)};
    EXPECT_TRUE(KnowledgeContents::styleScopes(*StoreOnState(state).store).empty())
        << "evidence 0.9 on every habit shows nothing";

    LearningSamples samples;
    samples.samples = {keptSampleOf(chatScope, contentsNow.addDays(-1))};
    const StoreOnState withSample(state, nullptr, samples);
    EXPECT_EQ(KnowledgeContents::styleScopes(*withSample.store), std::vector<LearningScope>({chatScope}));
    EXPECT_EQ(KnowledgeContents::lastActivity(*withSample.store, chatScope), contentsNow)
        << "the latest of the profile and the sample";
}

TEST(KnowledgeContentsTest, StyleScopesListTheLatestActivityFirst)
{
    LearningState state;
    state.profiles = {profileOfEvidence(documentScope, 1.0, 0, contentsNow.addDays(-7)),
                      profileOfEvidence(chatScope, 0, 0, contentsNow.addDays(-30))};
    state.guides = {{chatScope, {QStringLiteral("Short lines.")}, contentsNow.addDays(-1), std::nullopt}};
    state.runs = {{terminalScope, contentsNow.addSecs(-60), StyleLearningOutcome::unchanged,
                   QStringLiteral("Your recent edits fit the current guide.")}};
    const StoreOnState learning(state);

    EXPECT_EQ(KnowledgeContents::styleScopes(*learning.store),
              std::vector<LearningScope>({terminalScope, chatScope, documentScope}));
    EXPECT_EQ(KnowledgeContents::lastActivity(*learning.store, chatScope), contentsNow.addDays(-1));
    EXPECT_FALSE(
        KnowledgeContents::lastActivity(*learning.store, LearningScope(InterfaceSurface::code, QStringLiteral("en")))
            .isValid())
        << "a scope without activity has no date, and sorts last";
}

TEST(KnowledgeContentsTest, GuidedScopesCountOnlyStylesThatGiveANote)
{
    LearningState state;
    state.profiles = {profileOfEvidence(chatScope, 0, 30, contentsNow),
                      profileOfEvidence(terminalScope, 0.5, 0.4, contentsNow)};
    state.guides = {{documentScope, {QStringLiteral("Short lines.")}, contentsNow, std::nullopt}};
    state.runs = {
        {terminalScope, contentsNow, StyleLearningOutcome::failed, QStringLiteral("The model did not answer.")}};
    LearningSamples samples;
    samples.samples = {keptSampleOf(terminalScope, contentsNow), keptSampleOf(terminalScope, contentsNow)};
    const StoreOnState learning(state, nullptr, samples);

    EXPECT_EQ(KnowledgeContents::guidedScopeCount(*learning.store), 2) << "the settled profile and the guide";
    const std::vector<LearningScope> listed = KnowledgeContents::styleScopes(*learning.store);
    EXPECT_NE(std::find(listed.begin(), listed.end(), terminalScope), listed.end())
        << "a scope with runs and samples is listed though it gives no note";
}
