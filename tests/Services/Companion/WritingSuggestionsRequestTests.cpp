#include "Services/Companion/WritingSuggestions.h"
#include "Services/Observation/WritingLook.h"
#include "Utilities/TextMetrics.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

using WritingSuggestions::Kind;
using WritingSuggestions::Note;

// Local time, as the request states it.
const QDateTime requestTime(QDate(2026, 12, 14), QTime(9, 5));
const QString timeValue = QStringLiteral("Monday 14 December 2026, 09:05");
const QString writer = QStringLiteral("Ann Berg");

WritingLook chatLook()
{
    WritingLook look;
    look.appName = QStringLiteral("Mail");
    look.surface = InterfaceSurface::chat;
    look.windowTitle = QStringLiteral("Re: launch/plan");
    look.site = QStringLiteral("mail.example.com");
    look.before = QStringLiteral("Hi Bo,\nThe launch");
    look.after = QStringLiteral(" \n\n-- \nAnn");
    look.nearby = QStringLiteral("Bo: Can we ship on Friday? \u2713");
    look.recipients.to = {QStringLiteral("Ann Berg"), QStringLiteral("Bo Ek")};
    look.recipients.copied = {QStringLiteral("ann berg"), QStringLiteral("Cy Dahl")};
    return look;
}

const std::vector<Note> notes {
    {QStringLiteral("habit"), QStringLiteral("Sign-off"), QStringLiteral("Signs with Ann"), std::nullopt},
    {QStringLiteral("person"), QStringLiteral("Bo Ek"), QStringLiteral("Colleague"), QStringLiteral("For Bo Ek")},
};

std::optional<QString> chatInput(qsizetype budget, const std::vector<Note>& given = notes)
{
    return WritingSuggestions::input(chatLook(), Kind::draft, given, {QStringLiteral("Short sentences.")},
                                     QStringLiteral("Usually 40 words."), writer, false, requestTime, budget);
}

WritingLook documentLook()
{
    WritingLook look;
    look.appName = QStringLiteral("Writer");
    look.surface = InterfaceSurface::document;
    look.windowTitle = QString();
    look.before = QStringLiteral("Intro. ");
    look.hasSelection = true;
    look.selected = QStringLiteral("teh plan");
    look.after = QStringLiteral(" \n\t");
    return look;
}

WritingLook canvasLook()
{
    WritingLook look;
    look.appName = QStringLiteral("Canvas");
    look.surface = InterfaceSurface::document;
    look.textScope = WritingTextScope::screenContext;
    look.nearby = QStringLiteral("Heading\nSome text");
    return look;
}

std::optional<QString> plainInput(const WritingLook& look, Kind kind, bool asked = true)
{
    return WritingSuggestions::input(look, kind, {}, {}, std::nullopt, std::nullopt, asked, requestTime, 100000);
}

constexpr qsizetype unlimited = 1'000'000;

}

TEST(WritingSuggestionsRequestTest, InstructionsAreTheOneFixedText)
{
    const QString& text = WritingSuggestions::instructions();
    EXPECT_EQ(text.size(), 4721);
    EXPECT_EQ(text.count(QLatin1Char('\n')), 16);
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(TextMetrics::utf8Length(text), text.size());
    EXPECT_EQ(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex(),
              QByteArrayLiteral("5712895b0ff8014e950d60058f0e5d0518d9a144ad4e6662872e14e23c739dd1"));
    EXPECT_TRUE(text.endsWith(QStringLiteral("return exactly [TARVIK_NOTHING_TO_ADD]. Never return an empty answer, an "
                                             "explanation, or a question to the writer. A marker must be the entire "
                                             "answer.")));
}

TEST(WritingSuggestionsRequestTest, InputDocumentsKeepTheTableOrderAndLeaveOutWhatIsAbsent)
{
    const std::vector<std::tuple<const char*, std::optional<QString>, QString>> cases {
        {"draft with everything", chatInput(unlimited),
         QStringLiteral(
             R"({"writer":"Ann Berg","app":"Mail","kind":"Chat or message box","window":"Re: launch/plan",)"
             R"("site":"mail.example.com","to":["Bo Ek"],"cc":["Cy Dahl"],"style":["Short sentences."],)"
             R"("measured":"Usually 40 words.","notes":[{"for":"For Bo Ek","kind":"person","subject":"Bo Ek",)"
             R"("text":"Colleague"},{"kind":"habit","subject":"Sign-off","text":"Signs with Ann"}],)"
             R"("conversation":"Bo: Can we ship on Friday? ✓","task":"draft","requested":false,)"
             R"("time":"Monday 14 December 2026, 09:05","after":" \n\n-- \nAnn","before":"Hi Bo,\nThe launch"})")},
        {"rewrite", plainInput(documentLook(), Kind::rewrite),
         QStringLiteral(R"({"app":"Writer","kind":"Document or note","window":"","task":"rewrite","requested":true,)"
                        R"("time":"Monday 14 December 2026, 09:05","before":"Intro. ","selected":"teh plan"})")},
        {"draft beside a selection", plainInput(documentLook(), Kind::draft, false),
         QStringLiteral(R"({"app":"Writer","kind":"Document or note","window":"","task":"draft","requested":false,)"
                        R"("time":"Monday 14 December 2026, 09:05","before":"Intro. "})")},
        {"screen draft", plainInput(canvasLook(), Kind::draft),
         QStringLiteral(R"({"app":"Canvas","kind":"Document or note","visibleScreen":"Heading\nSome text",)"
                        R"("task":"screenDraft","requested":true,"time":"Monday 14 December 2026, 09:05"})")},
        {"screen draft at a confirmed place",
         plainInput(
             [] {
                 WritingLook look = canvasLook();
                 look.nearby.clear();
                 look.screenInsertion = ScreenDraftInsertion {QStringLiteral("Dear team, we"), QStringLiteral("Thanks"),
                                                              ScreenDraftInsertion::Source::confirmedScreen};
                 return look;
             }(),
             Kind::draft),
         QStringLiteral(R"({"app":"Canvas","kind":"Document or note","visibleScreen":"","task":"draft",)"
                        R"("requested":true,"insertionContext":"confirmedScreen",)"
                        R"("time":"Monday 14 December 2026, 09:05","after":"Thanks","before":"Dear team, we"})")},
    };
    for (const auto& [name, document, expected] : cases) {
        ASSERT_TRUE(document.has_value()) << name;
        EXPECT_EQ(document->toStdString(), expected.toStdString()) << name;
    }
}

TEST(WritingSuggestionsRequestTest, TextsFromOtherAppsAreRedactedTogetherAcrossTheCaret)
{
    WritingLook look = documentLook();
    look.windowTitle = QStringLiteral("db password=hunter2");
    look.nearby = QStringLiteral("clone https://ann:pa55@git.example.com/x");
    look.before = QStringLiteral("see ghp_a1b2c3d4e5");
    look.selected = QStringLiteral("f6g7h8i9j0k1 and");
    look.after = QStringLiteral(" AKIAIOSFODNN7EXAMPLE");
    const std::optional<QString> document = plainInput(look, Kind::rewrite);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->toStdString(),
              QStringLiteral(R"({"app":"Writer","kind":"Document or note","window":"db password=[hidden]",)"
                             R"("conversation":"clone https://ann:[hidden]@git.example.com/x","task":"rewrite",)"
                             R"("requested":true,"time":"Monday 14 December 2026, 09:05","after":" [hidden]",)"
                             R"("before":"see [hidden]","selected":"[hidden] and"})")
                  .toStdString());

    // A secret the caret cuts in two, each half too short for its row alone.
    const QString opaque = QStringLiteral("a1b2c3d4e5f6g7h8i9j0k1l2m3n4o5p6q7r8s9t0");
    WritingLook cut = chatLook();
    cut.before = QStringLiteral("key is ") + opaque.left(25);
    cut.after = opaque.mid(25) + QStringLiteral(" ok");
    const std::optional<QString> draft = plainInput(cut, Kind::draft);
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->contains(QStringLiteral(R"("after":"[hidden] ok","before":"key is [hidden]")")));
    EXPECT_FALSE(draft->contains(QStringLiteral("3n4o5")));
}

TEST(WritingSuggestionsRequestTest, ADocumentOverBudgetIsShortenedInOrderThenGivenUp)
{
    const QString full = *chatInput(unlimited);
    const qsizetype fullBudget =
        TextMetrics::utf8Length(full) + TextMetrics::utf8Length(WritingSuggestions::instructions());
    EXPECT_EQ(chatInput(fullBudget), full);

    // One byte short: half the notes (the general one goes), half the style, a third of the text
    // before the caret and of the conversation; the rest stays whole.
    const std::optional<QString> shorter = chatInput(fullBudget - 1);
    ASSERT_TRUE(shorter);
    EXPECT_EQ(
        shorter->toStdString(),
        QStringLiteral(R"({"writer":"Ann Berg","app":"Mail","kind":"Chat or message box","window":"Re: launch/plan",)"
                       R"("site":"mail.example.com","to":["Bo Ek"],"cc":["Cy Dahl"],"measured":"Usually 40 words.",)"
                       R"("notes":[{"for":"For Bo Ek","kind":"person","subject":"Bo Ek","text":"Colleague"}],)"
                       R"("conversation":" ship on Friday? ✓","task":"draft","requested":false,)"
                       R"("time":"Monday 14 December 2026, 09:05","after":" \n\n-- \nAnn","before":"\nThe launch"})")
            .toStdString());

    const qsizetype oneNoteBudget = TextMetrics::utf8Length(*chatInput(unlimited, {notes.front()}))
        + TextMetrics::utf8Length(WritingSuggestions::instructions());
    const std::optional<QString> oneNote = chatInput(oneNoteBudget - 1, {notes.front()});
    ASSERT_TRUE(oneNote);
    EXPECT_FALSE(oneNote->contains(QStringLiteral("\"notes\"")));

    EXPECT_FALSE(chatInput(TextMetrics::utf8Length(WritingSuggestions::instructions())).has_value());
}

TEST(WritingSuggestionsRequestTest, OrderedObjectsWriteOnlyPresentPairs)
{
    EXPECT_EQ(WritingSuggestions::orderedJSON({}), QStringLiteral("{}"));
    EXPECT_EQ(WritingSuggestions::orderedJSON({{QStringLiteral("b"), Json::json(1)},
                                               {QStringLiteral("a"), std::nullopt},
                                               {QStringLiteral("a/\"x\""), Json::json(QStringLiteral("</p>"))}}),
              QStringLiteral(R"({"b":1,"a/\"x\"":"</p>"})"));
}

TEST(WritingSuggestionsTest, TheWriterIsTheNameBeforeTheFirstCommaOfTheAccountComment)
{
    EXPECT_EQ(WritingSuggestions::writerNameFrom(QStringLiteral("Ann Berg,Room 4,555-1234")),
              QStringLiteral("Ann Berg"));
    EXPECT_EQ(WritingSuggestions::writerNameFrom(QStringLiteral("  Bo Ek \t")), QStringLiteral("Bo Ek"));
    EXPECT_EQ(WritingSuggestions::writerNameFrom(QStringLiteral(" ,Room 4")), std::nullopt);
    EXPECT_EQ(WritingSuggestions::writerNameFrom(QString()), std::nullopt);
}
