#include "Services/Knowledge/KnowledgeLearningReply.h"
#include "Services/Knowledge/KnowledgeLearningTestValues.h"

#include <gtest/gtest.h>

namespace {

using namespace KnowledgeLearningTestValues;

using KnowledgeLearning::Update;

const KnowledgeLearning::Prepared prepared = [] {
    KnowledgeLearning::Prepared result;
    for (int n = 1; n <= 4; ++n) {
        result.notes.insert(QStringLiteral("n%1").arg(n), uuid(n));
    }
    result.messages = {{"m1", {1, 2}}, {"m2", {0}}, {"m3", {3}}};
    result.included = 4;
    return result;
}();

std::optional<Update> parse(const QString& reply)
{
    return KnowledgeLearning::parse(reply, prepared);
}

QString noteJson(const QString& fields)
{
    return QStringLiteral(R"({"kind": "topic", "subject": "Rollouts", "text": "Prefers phased rollouts.")") + fields
        + u'}';
}

}

TEST(KnowledgeLearningReply, FindsTheObjectOrGivesNothing)
{
    struct Case {
        const char* what;
        QString reply;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"prose around it", "Here you are: {\"notes\": []} Hope it helps.", true},
        {"a code fence", "```json\n{\"remove\": [\"n1\"]}\n```", true},
        {"a brace in trailing prose", "{\"notes\": []} and {that}", false},
        {"no braces", "nothing learned", false},
        {"braces the wrong way round", "} {", false},
        {"not JSON between them", "{notes}", false},
        {"an empty object", "{}", true},
        {"notes as an object", "{\"notes\": {}}", false},
        {"confirm as a text", "{\"confirm\": \"n1\"}", false},
        {"remove as a number", "{\"remove\": 1}", false},
        {"tension as an object", "{\"tension\": {}}", false},
        {"null lists count as absent", "{\"notes\": null, \"remove\": null}", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.reply).has_value(), c.readable) << c.what;
    }
    EXPECT_EQ(parse("{}"), Update {});
    EXPECT_EQ(parse("```json\n{\"remove\": [\"n1\"]}\n```")->remove, std::vector<QUuid> {uuid(1)});
}

TEST(KnowledgeLearningReply, KeepsOnlyUsableNotes)
{
    struct Case {
        const char* what;
        QString note;
        bool kept;
    };
    const QString subject81 = QString(81, u's');
    const std::vector<Case> cases = {
        {"a plain note", noteJson(""), true},
        {"a kind in capitals", R"({"kind": "HaBiT", "subject": "Mail", "text": "Short."})", true},
        {"an unknown kind", R"({"kind": "fact", "subject": "Mail", "text": "Short."})", false},
        {"no kind", R"({"subject": "Mail", "text": "Short."})", false},
        {"a subject of 81 characters", R"({"kind": "topic", "subject": ")" + subject81 + R"(", "text": "Short."})",
         false},
        {"a subject of 80 characters",
         R"({"kind": "topic", "subject": ")" + QString(80, u's') + R"(", "text": "Short."})", true},
        {"a text of 241 characters", R"({"kind": "topic", "subject": "S", "text": ")" + QString(241, u't') + "\"}",
         false},
        {"a blank text", R"({"kind": "topic", "subject": "S", "text": " \n "})", false},
        {"an e-mail address", R"({"kind": "topic", "subject": "S", "text": "Mails ann@example.com."})", false},
        {"a web link", R"({"kind": "topic", "subject": "S", "text": "Reads www.example.org."})", false},
        {"six digits apart by spaces", R"({"kind": "topic", "subject": "S", "text": "Code 1 2 3 4 5 6."})", false},
        {"five digits", R"({"kind": "topic", "subject": "S", "text": "Code 12345."})", true},
        {"an id that is a number", noteJson(R"(, "id": 1)"), false},
        {"aliases that are a text", noteJson(R"(, "aliases": "a")"), false},
        {"not an object", R"("a note")", false},
    };
    for (const Case& c : cases) {
        const auto update = parse("{\"notes\": [" + c.note + "]}");
        ASSERT_TRUE(update) << c.what;
        EXPECT_EQ(update->notes.size(), c.kept ? 1u : 0u) << c.what;
    }

    const auto broken = parse(R"({"notes": [{"kind": "topic", "subject": "Line\nbreak", "text": "T"}]})");
    EXPECT_EQ(broken->notes[0].subject, QStringLiteral("Line break"));
}

TEST(KnowledgeLearningReply, ReadsTwelveNotesAtMost)
{
    QStringList notes;
    for (int n = 1; n <= 15; ++n) {
        notes << (n <= 3 ? QStringLiteral(R"({"kind": "rumour", "subject": "S", "text": "T"})")
                         : QStringLiteral(R"({"kind": "topic", "subject": "S%1", "text": "T"})").arg(n));
    }
    const auto update = parse("{\"notes\": [" + notes.join(',') + "]}");
    ASSERT_EQ(update->notes.size(), 9u);
    EXPECT_EQ(update->notes.front().subject, QStringLiteral("S4"));
    EXPECT_EQ(update->notes.back().subject, QStringLiteral("S12"));
}

TEST(KnowledgeLearningReply, MapsIdsAliasesAndMessages)
{
    const auto update =
        parse(noteJson(R"(, "id": "n2", "from": ["m1", "m9", 3, "m2"], "aliases": ["A", 7, "", ")" + QString(41, u'x')
                       + R"(", "ann@example.com", "B", "C", "D", "E", "F"])")
                  .prepend(R"({"notes": [)")
              + R"(, {"id": "n7", "kind": "goal", "subject": "Updates", "text": "Leads with the ask."}]})");
    ASSERT_TRUE(update);
    ASSERT_EQ(update->notes.size(), 2u);
    const KnowledgeLearning::Proposal& refined = update->notes[0];
    EXPECT_EQ(refined.id, uuid(2));
    EXPECT_EQ(refined.kind, KnowledgeKind::topic);
    EXPECT_EQ(refined.aliases, (QStringList {"A", "B", "C", "D", "E"}));
    EXPECT_EQ(refined.from, (std::vector<qsizetype> {0, 1, 2}));
    EXPECT_FALSE(update->notes[1].id); // an id the request never had adds a note
}

TEST(KnowledgeLearningReply, ConfirmsRemovesAndRecordsTensions)
{
    const QString says200 = QStringLiteral("Signs off with a warm note ") + QString(160, u'w') + " and more text";
    const auto update = parse(QStringLiteral(R"({
        "notes": [{"id": "n1", "kind": "person", "subject": "Anna", "text": "Leads design."}],
        "confirm": ["n3", {"id": "n3", "from": ["m1"]}, {"id": "n1"}, {"id": "n2"}, {"id": 5, "from": ["m1"]},
                    {"id": "n4", "from": "m2"}, 4, ["n4"], {"id": "n9"}],
        "remove": ["n2", 3, "n8", "n2"],
        "tension": [{"id": "n2", "says": "Removed note"}, {"id": "n1", "from": ["m3", "m2"], "says": "Writes\tto\nAnna in Norwegian."},
                    {"id": "n4", "says": "Call 12 34 56 78"}, {"id": "n3", "says": ")")
                              + says200 + R"("}, {"id": "n3", "says": 5}, {"id": "n3"}]})");
    ASSERT_TRUE(update);
    EXPECT_EQ(update->remove, (std::vector<QUuid> {uuid(2), uuid(2)}));
    EXPECT_EQ(update->confirm, (std::vector<KnowledgeLearning::Confirmation> {{uuid(3), {}}, {uuid(4), {}}}));
    ASSERT_EQ(update->tensions.size(), 2u);
    EXPECT_EQ(update->tensions[0].id, uuid(1));
    EXPECT_EQ(update->tensions[0].from, (std::vector<qsizetype> {0, 3}));
    EXPECT_EQ(update->tensions[0].says, QStringLiteral("Writes to Anna in Norwegian."));
    const QString cut = update->tensions[1].says;
    EXPECT_LE(cut.size(), 160);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("…")));
    EXPECT_EQ(cut, QStringLiteral("Signs off with a warm note…"));

    const auto tooLong = parse(R"({"tension": [{"id": "n1", "says": ")" + QString(321, u'x') + "\"}]})");
    EXPECT_TRUE(tooLong->tensions.empty());
}

TEST(KnowledgeLearningReply, ReadsTwelveTensionsAtMost)
{
    QStringList tensions;
    for (int n = 1; n <= 14; ++n) {
        tensions << (n == 1 ? QStringLiteral(R"({"id": "n9", "says": "Unknown note"})")
                            : QStringLiteral(R"({"id": "n1", "says": "Says %1"})").arg(n));
    }
    const auto update = parse("{\"tension\": [" + tensions.join(',') + "]}");
    ASSERT_EQ(update->tensions.size(), 11u);
    EXPECT_EQ(update->tensions.back().says, QStringLiteral("Says 12"));
}
