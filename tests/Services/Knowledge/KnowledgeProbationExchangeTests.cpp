#include "KnowledgeStoreTestValues.h"
#include "Services/Knowledge/KnowledgeProbationJudgment.h"
#include "Services/Knowledge/KnowledgeProbationPrompts.h"
#include "Services/Knowledge/KnowledgeProbationRequests.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace KnowledgeStoreTestValues;
using ProbationItem = KnowledgeProbationCheck::Item;
using KnowledgeProbationCheck::Verdict;

namespace {

QString wordsOfCount(int count)
{
    QStringList result;
    for (int number = 1; number <= count; ++number) {
        result.append(QStringLiteral("w%1").arg(number));
    }
    return result.join(QLatin1Char(' '));
}

ProbationItem exchangeItem(const QString& written, const QString& context, const MessageRecipients& recipients)
{
    WrittenMessage message = KnowledgeStoreTestValues::message(QStringLiteral("Mail"));
    message.surface = InterfaceSurface::document;
    message.written = written;
    message.context = context;
    message.recipients = recipients;
    return {note(1, KnowledgeKind::person, "Anna", "Leads design."), message, {}};
}

}

TEST(KnowledgeProbationRequests, EncodesTheGoldenDraftRequest)
{
    KnowledgeEntry anna = note(1, KnowledgeKind::person, "Anna", "Leads design.");
    KnowledgeEntry signOff = note(2, KnowledgeKind::phrase, "Anna", "Signs off with “Hilsen” to Anna.");
    signOff.scope = KnowledgeScope {KnowledgeScope::Kind::person, "Anna", std::nullopt};
    const ProbationItem trial = exchangeItem("password=hunter2 is the staging login again, tell the team please. Hilsen Kari",
                            "Anna: is staging/test up? token: abc123def", {{"Anna Berg", "Kari Nordmann"}, {"Per Ås"}});
    const QString request =
        KnowledgeProbationCheck::draftInput(trial, {anna, signOff}, QStringLiteral("kari nordmann"));
    EXPECT_EQ(request.toUtf8(), KnowledgeLearningTestValues::knowledgeFixture("probation-draft-request.json"))
        << request.toStdString();
}

TEST(KnowledgeProbationRequests, LeavesOutWhatIsEmpty)
{
    // The writer alone in "to": no "to", whoever is copied; no text near the field: no "conversation".
    const ProbationItem trial = exchangeItem("Short note", QString(), {{"Kari Nordmann"}, {"Per Ås"}});
    const Json::json request = *Json::parse(KnowledgeProbationCheck::draftInput(trial, {}, "Kari Nordmann").toUtf8());
    EXPECT_FALSE(request.contains("to"));
    EXPECT_FALSE(request.contains("conversation"));
    EXPECT_EQ(request["notes"], Json::json::array());
    EXPECT_EQ(request["about"], "Short");
    EXPECT_EQ(request["kind"], "Document or note");
}

TEST(KnowledgeProbationRequests, AboutIsTheOpeningThirdOfTheWords)
{
    const std::vector<std::pair<int, int>> counts = {{0, 0}, {1, 1},   {2, 1},   {3, 1},
                                                     {9, 3}, {35, 11}, {36, 12}, {100, 12}};
    for (const auto& [count, kept] : counts) {
        EXPECT_EQ(KnowledgeProbationCheck::about(wordsOfCount(count)), wordsOfCount(kept)) << count;
    }
    EXPECT_EQ(KnowledgeProbationCheck::about(" \n one\t\ttwo\nthree "), "one");
    EXPECT_EQ(KnowledgeProbationCheck::about("secret=hunter2 is the new one for the shared box"),
              "secret=[hidden] is the");
}

TEST(KnowledgeProbationRequests, EncodesTheGoldenJudgeRequest)
{
    const QString request = KnowledgeProbationCheck::judgeInput("Hei Anna, api_key: sk-live-123 is in the vault / ok",
                                                                "Hi Anna, token: abc is in the vault", "Hei Anna!");
    EXPECT_EQ(request.toUtf8(), KnowledgeLearningTestValues::knowledgeFixture("probation-judge-request.json"))
        << request.toStdString();

    const Json::json cut = *Json::parse(
        KnowledgeProbationCheck::judgeInput(QString(3001, u's'), QString(2999, u'a') + "é!", QString(3000, u'b'))
            .toUtf8());
    EXPECT_EQ(cut["sent"], QString(3000, u's').toStdString());
    EXPECT_EQ(cut["A"], (QString(2999, u'a') + "é").toStdString());
    EXPECT_EQ(cut["B"], QString(3000, u'b').toStdString());
}

TEST(KnowledgeProbationRequests, ThePromptsAreSentAsWritten)
{
    EXPECT_TRUE(KnowledgeProbationCheck::draftPrompt().startsWith("You write one message as a particular writer"));
    EXPECT_TRUE(KnowledgeProbationCheck::draftPrompt().endsWith("Return only the message."));
    EXPECT_TRUE(KnowledgeProbationCheck::judgePrompt().endsWith(R"({"closer": "B"}, or {"closer": "same"}.)"));
    EXPECT_FALSE(KnowledgeProbationCheck::draftPrompt().contains(u'\n'));
    EXPECT_FALSE(KnowledgeProbationCheck::judgePrompt().contains(u'\n'));
}

TEST(KnowledgeProbationJudgment, ReadsWhichDraftIsCloser)
{
    const std::vector<std::pair<QString, std::optional<QString>>> replies = {
        {"Here you go:\n```json\n{\"closer\": \"A\"}\n```", "a"},
        {R"({"closer": "b", "why": "tone"})", "b"},
        {R"({"closer": "SAME"})", "same"},
        {R"({"closer": " A"})", std::nullopt},
        {R"({"closer": "C"})", std::nullopt},
        {R"({"closer": 1})", std::nullopt},
        {R"({"closer": null})", std::nullopt},
        {"{}", std::nullopt},
        {"A", std::nullopt},
        {"} {\"closer\": \"a\"", std::nullopt},
        {R"({"closer": "a")", std::nullopt},
    };
    for (const auto& [reply, closer] : replies) {
        EXPECT_EQ(KnowledgeProbationCheck::parseJudgment(reply), closer) << reply.toStdString();
    }
}

TEST(KnowledgeProbationJudgment, TheVerdictNeedsBothOrders)
{
    const std::vector<std::tuple<QString, QString, Verdict>> cases = {
        {"b", "a", Verdict::newer}, {"a", "b", Verdict::earlier}, {"a", "a", Verdict::even},
        {"b", "b", Verdict::even},  {"same", "a", Verdict::even}, {"b", "same", Verdict::even},
    };
    for (const auto& [first, second, verdict] : cases) {
        EXPECT_EQ(KnowledgeProbationCheck::verdict(first, second), verdict)
            << first.toStdString() << " " << second.toStdString();
    }
}
