#include "KnowledgeStoreTestValues.h"
#include "Services/Knowledge/KnowledgeConsolidationPrompt.h"
#include "Services/Knowledge/KnowledgeConsolidationReply.h"
#include "Services/Knowledge/KnowledgeConsolidationRequest.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace KnowledgeConsolidation;
using KnowledgeStoreTestValues::uuid;

namespace {

const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(9, 0), QTimeZone::utc());
// An hour east of UTC, so a disagreement first seen late on 4 March UTC is a 5 March one.
const QTimeZone zone(3600);

KnowledgeEntry note(int number, KnowledgeKind kind, const QString& subject, const QString& text,
                    qint64 confirmations = 1)
{
    return KnowledgeEntry::make(uuid(number), kind, subject, text, {}, now.addDays(-20), std::nullopt, std::nullopt,
                                confirmations, {});
}

KnowledgeTension tension(int number, const SupportPlace& at, const QDateTime& date)
{
    KnowledgeTension result;
    result.id = uuid(100 + number);
    result.says = QStringLiteral("Says otherwise %1.").arg(number);
    result.context = at.key;
    result.person = at.person;
    result.app = at.app;
    result.surface = at.surface;
    result.date = date;
    result.lastSeen = date;
    return result;
}

SupportPlace inApp(const QString& app)
{
    return SupportPlace::make(std::nullopt, app, InterfaceSurface::chat);
}

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(TARVIK_TEST_FIXTURES "/knowledge/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().trimmed();
}

}

TEST(KnowledgeConsolidationRequest, EncodesTheGoldenRequest)
{
    const QDateTime lateOnTheFourth = QDateTime(QDate(2026, 3, 4), QTime(23, 30), QTimeZone::utc());
    KnowledgeEntry tea = note(1, KnowledgeKind::habit, "Chat", "Drinks tea with every message.");
    tea.support.add(inApp("Mail"), KnowledgeSource::typed, now.addDays(-12));
    tea.tensions = {tension(1, inApp("Slack"), lateOnTheFourth), tension(2, {"unplaced", {}, {}, {}, {}}, now)};
    KnowledgeEntry coffee = note(2, KnowledgeKind::habit, "Chats", "Drinks coffee in chats.", 4);
    coffee.tensions = {tension(3, inApp("Slack"), now.addDays(-3)), tension(4, inApp("Teams"), now.addDays(-2))};
    KnowledgeEntry beverage = note(3, KnowledgeKind::habit, "Chat drinks", "Likes a hot drink.");
    beverage.scope = KnowledgeScope {KnowledgeScope::Kind::place, "Slack", inApp("Slack").key};

    // The second item was named a duplicate by the first: it keeps the id it got there.
    const std::vector<Item> items = {{tea, Pattern::changedOverTime, {coffee, beverage}},
                                     {coffee, Pattern::unclear, {beverage}}};
    const auto prepared = input(items, now, zone);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->json.toUtf8(), fixture("consolidation-request.json")) << prepared->json.toStdString();
    EXPECT_EQ(prepared->notes, (QHash<QString, QUuid> {{"n1", uuid(1)}, {"n2", uuid(2)}, {"n3", uuid(3)}}));
    EXPECT_EQ(
        prepared->tensions,
        (QHash<QString, QString> {
            {"t1", inApp("Slack").key}, {"t2", "unplaced"}, {"t3", inApp("Slack").key}, {"t4", inApp("Teams").key}}));
}

TEST(KnowledgeConsolidationRequest, SweepItemsAndEmptyPlans)
{
    EXPECT_EQ(input({}, now, zone), std::nullopt);

    KnowledgeEntry quiet = note(1, KnowledgeKind::topic, "Rollouts", "Prefers phased rollouts.");
    KnowledgeEntry notYetDue = note(2, KnowledgeKind::topic, "Rollout plans", "Rolls out in phases.");
    notYetDue.tensions = {tension(1, inApp("Mail"), now.addDays(-1))};
    const auto prepared = input({{quiet, Pattern::similar, {notYetDue}}, {notYetDue, Pattern::similar, {}}}, now, zone);
    ASSERT_TRUE(prepared);
    const Json::json request = *Json::parse(prepared->json.toUtf8());
    EXPECT_FALSE(request.contains("others"));
    EXPECT_FALSE(request["notes"][0].contains("waiting"));
    EXPECT_FALSE(request["notes"][0].contains("for"));
    EXPECT_FALSE(request["notes"][0].contains("support"));
    EXPECT_EQ(request["notes"][0]["similar"], Json::json::array({"n2"}));
    EXPECT_EQ(request["notes"][1]["pattern"], "similar");
    EXPECT_EQ(request["notes"][1]["waiting"][0]["id"], "t1");
    EXPECT_FALSE(request["notes"][1].contains("similar"));
}

TEST(KnowledgeConsolidationRequest, TheSystemPromptIsSentAsWritten)
{
    const QString& prompt = systemPrompt();
    EXPECT_TRUE(prompt.startsWith("You look after a private knowledge base about one writer"));
    EXPECT_TRUE(prompt.endsWith(R"({"do": "dismiss", "id": "n6"}]}.)"));
    EXPECT_EQ(prompt.count(u'\n'), 14);
    EXPECT_FALSE(prompt.contains("\n\n\n"));
}

namespace {

const QString mail = inApp("Mail").key;
const QString slack = inApp("Slack").key;

Prepared prepared()
{
    return {QString(), {{"n1", uuid(1)}, {"n2", uuid(2)}, {"n3", uuid(3)}}, {{"t1", mail}, {"t2", slack}}};
}

std::optional<std::vector<Decision>> parsed(const QString& reply)
{
    return parse(reply, prepared());
}

std::vector<Decision> parsedDecision(const QString& element)
{
    return parsed(R"({"decisions": [)" + element + "]}").value();
}

}

TEST(KnowledgeConsolidationReply, FindsTheReplyObject)
{
    EXPECT_EQ(parsed("Sure:\n```json\n{\"decisions\": [{\"do\": \"dismiss\", \"id\": \"n1\"}]}\n```\nDone."),
              (std::vector<Decision> {Dismiss {uuid(1)}}));
    EXPECT_EQ(parsed("{}"), std::vector<Decision> {});
    EXPECT_EQ(parsed(R"({"decisions": null})"), std::vector<Decision> {});
    for (const char* unreadable :
         {"{\"decisions\": [", "no object", "} {", R"({"decisions": {"do": "dismiss"}})", R"({"decisions": [}])"}) {
        EXPECT_EQ(parsed(unreadable), std::nullopt) << unreadable;
    }
}

TEST(KnowledgeConsolidationReply, ReadsEachDecision)
{
    const QString text240 = QString(239, u'x') + ".";
    const QString subject80 = QString(80, u's');
    struct Case {
        const char* what;
        QString element;
        std::vector<Decision> decisions;
    };
    const std::vector<Case> cases = {
        {"revise",
         R"({"do": "revise", "id": "n1", "text": " Drinks\ncoffee now. "})",
         {Revise {uuid(1), "Drinks coffee now."}}},
        {"any letter case", R"({"do": "Revise", "id": "n1", "text": "T."})", {Revise {uuid(1), "T."}}},
        {"an action with a space", R"({"do": " revise", "id": "n1", "text": "T."})", {}},
        {"no action", R"({"id": "n1", "text": "T."})", {}},
        {"an unknown action", R"({"do": "delete", "id": "n1"})", {}},
        {"an unknown note", R"({"do": "dismiss", "id": "n9"})", {}},
        {"an id of the wrong type", R"({"do": "dismiss", "id": 1})", {}},
        {"not an object", R"("dismiss n1")", {}},
        {"a text of 240 characters",
         R"({"do": "revise", "id": "n1", "text": ")" + text240 + "\"}",
         {Revise {uuid(1), text240}}},
        {"a text of 241 characters", R"({"do": "revise", "id": "n1", "text": "x)" + text240 + "\"}", {}},
        {"a blank text", R"({"do": "revise", "id": "n1", "text": " \n "})", {}},
        {"no text", R"({"do": "revise", "id": "n1"})", {}},
        {"an e-mail address", R"({"do": "revise", "id": "n1", "text": "Mails ann@example.com."})", {}},
        {"a web address", R"({"do": "revise", "id": "n1", "text": "Reads www.example.org daily."})", {}},
        {"a phone number in pairs", R"({"do": "revise", "id": "n1", "text": "Calls 12 34 56."})", {}},
        {"five digits", R"({"do": "revise", "id": "n1", "text": "Code 12345."})", {Revise {uuid(1), "Code 12345."}}},
        {"split",
         R"({"do": "split", "id": "n1", "for": "t2", "text": "In Slack, coffee."})",
         {Split {uuid(1), slack, "In Slack, coffee."}}},
        {"narrow",
         R"({"do": "NARROW", "id": "n2", "for": "t1", "text": "In Mail, tea."})",
         {Narrow {uuid(2), mail, "In Mail, tea."}}},
        {"split for an unknown disagreement", R"({"do": "split", "id": "n1", "for": "t9", "text": "T."})", {}},
        {"narrow without a place", R"({"do": "narrow", "id": "n1", "text": "T."})", {}},
        {"merge",
         R"({"do": "merge", "ids": ["n2", "n1"], "subject": "Drinks", "text": "Drinks tea."})",
         {Merge {{uuid(2), uuid(1)}, "Drinks", "Drinks tea."}}},
        {"merge of a note twice and an unknown id",
         R"({"do": "merge", "ids": ["n1", "n1", "n9"], "subject": "S", "text": "T."})",
         {}},
        {"merge with an unknown id and a non-text",
         R"({"do": "merge", "ids": ["n1", 2, "n2", "n9"], "subject": "S", "text": "T."})",
         {Merge {{uuid(1), uuid(2)}, "S", "T."}}},
        {"merge with ids that are not a list", R"({"do": "merge", "ids": "n1", "subject": "S", "text": "T."})", {}},
        {"a merge subject of 80 characters",
         R"({"do": "merge", "ids": ["n1", "n2"], "subject": ")" + subject80 + R"(", "text": "T."})",
         {Merge {{uuid(1), uuid(2)}, subject80, "T."}}},
        {"a merge subject of 81 characters",
         R"({"do": "merge", "ids": ["n1", "n2"], "subject": "s)" + subject80 + R"(", "text": "T."})",
         {}},
        {"an unsafe merge subject",
         R"({"do": "merge", "ids": ["n1", "n2"], "subject": "www.drinks", "text": "T."})",
         {}},
        {"dismiss ignores keys it does not use",
         R"({"do": "dismiss", "id": "n3", "text": "", "ids": []})",
         {Dismiss {uuid(3)}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsedDecision(c.element), c.decisions) << c.what;
    }
}

namespace {

KnowledgeEntry contested(int number, std::vector<QString> places, KnowledgeKind kind = KnowledgeKind::habit)
{
    KnowledgeEntry result = note(number, kind, QStringLiteral("Habit %1").arg(number), "Drinks tea.");
    for (const QString& key : places) {
        KnowledgeTension disagreement = tension(number, inApp("Mail"), now.addDays(-1));
        disagreement.context = key;
        result.tensions.push_back(disagreement);
    }
    return result;
}

}

TEST(KnowledgeConsolidationReply, PatternsAllowActions)
{
    const std::vector<Decision> actions = {Revise {}, Split {}, Narrow {}, Merge {}, Dismiss {}};
    const std::vector<std::pair<Pattern, std::vector<bool>>> allowed = {
        {Pattern::changedOverTime, {true, false, false, true, true}},
        {Pattern::oneContext, {false, true, true, true, true}},
        {Pattern::unclear, {true, true, true, true, true}},
        {Pattern::noise, {false, false, false, true, true}},
        {Pattern::similar, {false, false, false, true, true}},
    };
    for (const auto& [pattern, expected] : allowed) {
        for (std::size_t action = 0; action < actions.size(); ++action) {
            EXPECT_EQ(allows(actions[action], pattern), expected[action]) << toRaw(pattern).toStdString() << action;
        }
    }
}

TEST(KnowledgeConsolidationReply, KeepsTheDecisionsThatFitThePlan)
{
    const KnowledgeEntry changed = contested(1, {mail, slack});
    const KnowledgeEntry onePlace = contested(2, {mail});
    const KnowledgeEntry swept = contested(3, {});
    const KnowledgeEntry sweptAlike = contested(4, {});
    const KnowledgeEntry otherKind = contested(5, {}, KnowledgeKind::phrase);
    KnowledgeEntry scoped = contested(6, {});
    scoped.scope = KnowledgeScope {KnowledgeScope::Kind::person, "Anna", std::nullopt};
    const std::vector<Item> items = {{changed, Pattern::changedOverTime, {sweptAlike}},
                                     {onePlace, Pattern::oneContext, {}},
                                     {swept, Pattern::similar, {sweptAlike, otherKind, scoped}}};
    struct Case {
        const char* what;
        Decision decision;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"revise of a changed note", Revise {uuid(1), "T."}, true},
        {"revise of a one-place note", Revise {uuid(2), "T."}, false},
        {"split of a changed note", Split {uuid(1), mail, "T."}, false},
        {"split of a one-place note", Split {uuid(2), mail, "T."}, true},
        {"split on another note's disagreement", Split {uuid(2), slack, "T."}, false},
        {"narrow of a one-place note", Narrow {uuid(2), mail, "T."}, true},
        {"revise of a swept note", Revise {uuid(3), "T."}, false},
        {"dismiss of a swept note", Dismiss {uuid(3)}, true},
        {"dismiss of a duplicate", Dismiss {uuid(4)}, false},
        {"dismiss of a note not in the plan", Dismiss {uuid(9)}, false},
        {"merge within a group", Merge {{uuid(3), uuid(4)}, "S", "T."}, true},
        {"merge of the due note and its duplicate", Merge {{uuid(4), uuid(1)}, "S", "T."}, true},
        {"merge across groups", Merge {{uuid(1), uuid(2)}, "S", "T."}, false},
        {"merge with an unknown note", Merge {{uuid(3), uuid(9)}, "S", "T."}, false},
        {"merge of two kinds", Merge {{uuid(3), uuid(5)}, "S", "T."}, false},
        {"merge of two scopes", Merge {{uuid(3), uuid(6)}, "S", "T."}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validated({c.decision}, items).size(), c.kept ? 1u : 0u) << c.what;
    }

    // The split's place only needs to be one of the note's own places, whoever else shares it.
    EXPECT_EQ(validated({Split {uuid(2), mail, "T."}, Dismiss {uuid(3)}, Revise {uuid(2), "T."}}, items),
              (std::vector<Decision> {Split {uuid(2), mail, "T."}, Dismiss {uuid(3)}}));
}

TEST(KnowledgeConsolidationReply, ANoteNamedTwiceVoidsBothDecisions)
{
    const std::vector<Item> items = {{contested(1, {mail, slack}), Pattern::unclear, {contested(2, {})}},
                                     {contested(3, {mail}), Pattern::unclear, {}}};
    EXPECT_EQ(validated({Revise {uuid(1), "T."}, Merge {{uuid(1), uuid(2)}, "S", "T."}, Dismiss {uuid(3)}}, items),
              (std::vector<Decision> {Dismiss {uuid(3)}}));
    EXPECT_EQ(validated({Dismiss {uuid(3)}, Split {uuid(3), mail, "T."}}, items), std::vector<Decision> {});
    // A decision that fails on its own names nothing.
    EXPECT_EQ(validated({Revise {uuid(9), "T."}, Dismiss {uuid(3)}}, items),
              (std::vector<Decision> {Dismiss {uuid(3)}}));
}

TEST(KnowledgeConsolidationDecision, NamesItsNotes)
{
    EXPECT_EQ(ids(Revise {uuid(1), "T."}), std::vector<QUuid> {uuid(1)});
    EXPECT_EQ(ids(Narrow {uuid(2), mail, "T."}), std::vector<QUuid> {uuid(2)});
    EXPECT_EQ(ids(Merge {{uuid(3), uuid(1)}, "S", "T."}), (std::vector<QUuid> {uuid(3), uuid(1)}));
}
