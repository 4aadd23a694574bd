#include "Services/Companion/WritingDraft.h"

#include <gtest/gtest.h>

namespace {

const QDateTime draftStart = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
const QDateTime later = draftStart.addSecs(5);

TEST(WritingDraftTest, TheSameReadingTwiceOnlySettlesIt)
{
    WritingDraft draft("Hello", draftStart);
    draft.observe("Hello there", later, false);
    EXPECT_EQ(draft.settled, "Hello");

    WritingDraft before = draft;
    draft.observe("Hello there", later.addSecs(1), false);

    EXPECT_EQ(draft.settled, "Hello there");
    before.settled = draft.settled;
    EXPECT_EQ(draft.latest, before.latest);
    EXPECT_EQ(draft.lastChange, later);
    EXPECT_EQ(draft.excluded, before.excluded);
}

TEST(WritingDraftTest, AJumpOfMoreThan160UnitsIsSetAsideUnlessADictationOwnsIt)
{
    struct Case {
        const char* name;
        qsizetype growth;
        bool ownsJumps;
        bool setAside;
    };
    const std::vector<Case> cases = {
        {"161 units", 161, false, true},
        {"160 units", 160, false, false},
        {"161 units after a dictation", 161, true, false},
    };
    for (const Case& test : cases) {
        WritingDraft draft("Dear Ann,", draftStart);
        const QString pasted = QStringLiteral(" word").repeated(test.growth / 5) + QString(test.growth % 5, 'x');
        draft.observe("Dear Ann," + pasted, later, test.ownsJumps);

        ASSERT_EQ(draft.excluded.size(), test.setAside ? 1U : 0U) << test.name;
        if (test.setAside) {
            EXPECT_EQ(draft.excluded[0].text, pasted.trimmed()) << test.name;
            EXPECT_FALSE(draft.excluded[0].isInserted) << test.name;
        }
        EXPECT_TRUE(draft.hasChanged) << test.name;
        EXPECT_EQ(draft.lastChange, later) << test.name;
    }
}

TEST(WritingDraftTest, RestartGivesANewGenerationOnlyWhenSomethingChanged)
{
    WritingDraft draft("Hi", draftStart);
    const QUuid first = draft.generation;
    EXPECT_FALSE(draft.restartIfChanged("Hi", later));
    EXPECT_EQ(draft.generation, first);

    draft.observe("Hi there", later, false);
    EXPECT_TRUE(draft.restartIfChanged("Hi there", later));
    EXPECT_NE(draft.generation, first);
    EXPECT_EQ(draft.baseline, "Hi there");
    EXPECT_FALSE(draft.hasChanged);
}

TEST(WritingDraftTest, TakingTheSameSuggestionAgainKeepsTheLaterRecord)
{
    WritingDraft draft("", draftStart);
    const QUuid id = QUuid::createUuid();
    draft.took("I will", id, QString(100, 'b'), QString(100, 'a'));
    draft.took("I will call you.", id, "Hi. ", "");

    ASSERT_EQ(draft.taken.size(), 1U);
    EXPECT_EQ(draft.taken[0], (WritingDraft::Taken {id, "I will call you.", "Hi. ", ""}));
    draft.took("x", QUuid::createUuid(), QString(100, 'b'), QString(100, 'a'));
    EXPECT_EQ(draft.taken[1].before, QString(80, 'b'));
    EXPECT_EQ(draft.taken[1].after, QString(80, 'a'));
}

TEST(WritingDraftTest, LearnedSeparatesWhatTheUserWroteFromAcceptedSuggestions)
{
    const QUuid id = QUuid::createUuid();
    const QString opening = "Hi Ann, thanks for the update on the project. ";
    struct Case {
        const char* name;
        QString baseline;
        std::function<void(WritingDraft&)> arrange;
        QString finalText;
        qsizetype minimumWords;
        std::optional<WritingDraft::Learned> learned;
    };
    const std::vector<Case> cases = {
        {"edited suggestion located by its contexts", "",
         [&](WritingDraft& draft) { draft.took("I will send the report tomorrow.", id, opening, "\n\nCheers, Bo"); },
         opening + "I will send the final report on Friday.\n\nCheers, Bo", 2,
         WritingDraft::Learned {"Hi Ann, thanks for the update on the project. \n\nCheers, Bo",
                                {{id, "I will send the final report on Friday."}}}},
        {"too few words beside a located suggestion", opening,
         [&](WritingDraft& draft) { draft.took("Sure thing.", id, opening, ""); }, opening + "Sure thing!", 2,
         WritingDraft::Learned {"", {{id, "Sure thing!"}}}},
        {"too few words and no suggestion", opening, [](WritingDraft&) {}, opening + "Ok", 2, std::nullopt},
        {"unplaced suggestion removed where it still occurs", "",
         [&](WritingDraft& draft) { draft.took("see you soon", id, "context that is gone entirely", ""); },
         "Thanks for lunch, see you soon and take care", 2,
         WritingDraft::Learned {"Thanks for lunch,  and take care", {}}},
        {"pasted one-word passage kept", "", [](WritingDraft& draft) { draft.exclude("Thanks", false, std::nullopt); },
         "Thanks a lot", 2, WritingDraft::Learned {"Thanks a lot", {}}},
        {"inserted one-word suggestion removed", "",
         [](WritingDraft& draft) { draft.exclude("Thanks", true, std::nullopt); }, "Thanks a lot", 2,
         WritingDraft::Learned {"a lot", {}}},
        {"an exclusion covered by a located suggestion spares the user's own words", "",
         [&](WritingDraft& draft) {
             draft.exclude("Sure thing, see you then.", true, id);
             draft.took("Sure thing, see you then.", id, opening, "\n\nBo");
         },
         "Sure thing, see you then. " + opening + "Sure thing, see you then.\n\nBo", 2,
         WritingDraft::Learned {"Sure thing, see you then. " + opening + "\n\nBo",
                                {{id, "Sure thing, see you then."}}}},
        {"paragraphs of a paste removed one by one", "",
         [](WritingDraft& draft) { draft.exclude("Quoted line one\n\nQuoted line two", false, std::nullopt); },
         "My answer first\n\nQuoted line one\n\n\n\nQuoted line two\n\nMy answer last", 2,
         WritingDraft::Learned {"My answer first\n\nMy answer last", {}}},
    };
    for (const Case& test : cases) {
        WritingDraft draft(test.baseline, draftStart);
        test.arrange(draft);
        EXPECT_EQ(draft.learned(test.finalText, test.minimumWords), test.learned) << test.name;
    }
}

}
