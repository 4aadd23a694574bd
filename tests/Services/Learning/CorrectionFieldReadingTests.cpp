#include "Models/WritingContextSettings.h"
#include "Services/Fields/TextFieldStub.h"
#include "Services/Learning/CorrectionFieldReading.h"
#include "Services/Learning/CorrectionSession.h"
#include "Services/Learning/CorrectionSpan.h"
#include "Services/Learning/LearningTestValues.h"
#include "Support/FieldWindowFixture.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

CorrectionSpan spanOf(const QString& pasted, InterfaceSurface surface = InterfaceSurface::document)
{
    DictationRecord record;
    record.pasted = pasted;
    record.scope.surface = surface;
    return CorrectionSpan(record, QDateTime::currentDateTimeUtc());
}

// `units` units of 100-unit lines (98 letters, a space and a line feed, so no line looks wrapped),
// cut at `units`.
QString terminalText(qsizetype units)
{
    QString text;
    while (text.size() < units) {
        text += QString(98, QLatin1Char('x')) + QStringLiteral(" \n");
    }
    return text.left(units);
}

// Thirty rows split into a left pane, a middle pane of 20 cells (columns 21 to 40) and a right
// one; the middle pane shows `pasted` from row 7 on, wrapped at its width, so the field's text
// runs it into the words of its neighbours.
QString splitTerminal(const QString& pasted)
{
    const QChar divider(u'\u2502');
    QStringList rows;
    for (int row = 0; row < 30; ++row) {
        const qsizetype piece = row - 7;
        const QString middle = piece >= 0 ? pasted.mid(piece * 20, 20) : QStringLiteral("mid %1").arg(row);
        rows.append(QStringLiteral("left %1").arg(row).leftJustified(20) + divider + middle.leftJustified(20) + divider
                    + QStringLiteral("far %1").arg(row).leftJustified(8));
    }
    return rows.join(QLatin1Char('\n'));
}

}

TEST(CorrectionFieldReadingTest, TheScreenWindowOfALongFieldKeepsItsFirstStart)
{
    const struct {
        const char* name;
        qsizetype count;
        std::optional<TextRange> selection;
        TextRange read;
        std::optional<qsizetype> screenStart;
    } cases[] {
        {"caret at 25000 of 30000", 30000, TextRange {25000, 0}, TextRange {7000, 23000}, 7100},
        {"no selection in 30000", 30000, std::nullopt, TextRange {12000, 18000}, 12100},
        {"24000 whole", 24000, TextRange {23000, 0}, TextRange {0, 24000}, std::nullopt},
        {"24001 without a selection", 24001, std::nullopt, TextRange {6001, 18000}, 6100},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TextFieldStub field;
        field.content = terminalText(testCase.count);
        field.selection = testCase.selection;
        CorrectionSpan span = spanOf(tenWords, InterfaceSurface::terminal);

        const std::optional<CorrectionFieldReading::FieldScreen> shown = CorrectionFieldReading::screen(field, span);

        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(field.lastRead, testCase.read);
        EXPECT_EQ(span.screenStart, testCase.screenStart);
        const qsizetype start = testCase.screenStart.value_or(0);
        if (testCase.selection && testCase.selection->location >= start) {
            EXPECT_EQ(shown->cursorLine, (testCase.selection->location - start) / 100);
        }
    }

    // Later readings start where the first did, wherever the caret goes.
    TextFieldStub field;
    field.content = terminalText(30000);
    field.selection = TextRange {25000, 0};
    CorrectionSpan span = spanOf(tenWords, InterfaceSurface::terminal);
    ASSERT_TRUE(CorrectionFieldReading::screen(field, span).has_value());
    field.selection = TextRange {29000, 0};
    const std::optional<CorrectionFieldReading::FieldScreen> later = CorrectionFieldReading::screen(field, span);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(field.lastRead, (TextRange {7100, 22900}));
    EXPECT_EQ(span.screenStart, 7100);
    EXPECT_EQ(later->cursorLine, (29000 - 7100) / 100);

    // A long text without a line feed after the start gives no screen.
    TextFieldStub unbroken;
    unbroken.content = QString(30000, QLatin1Char('x'));
    CorrectionSpan other = spanOf(tenWords, InterfaceSurface::terminal);
    EXPECT_FALSE(CorrectionFieldReading::screen(unbroken, other).has_value());
}

TEST(CorrectionFieldReadingTest, BoxDrawingMakesAGrid)
{
    EXPECT_TRUE(CorrectionFieldReading::looksLikeGrid(QStringLiteral("a \u2500 b")));
    EXPECT_TRUE(CorrectionFieldReading::looksLikeGrid(QStringLiteral("\u257F")));
    EXPECT_FALSE(CorrectionFieldReading::looksLikeGrid(QStringLiteral("a \u2580 b \u24FF")));
    EXPECT_FALSE(CorrectionFieldReading::looksLikeGrid(QString()));
}

TEST(CorrectionFieldReadingTest, ThePasteIsSearchedWiderFromTheThirdLook)
{
    // The paste lies 1000 units before the caret, beyond the narrow window's reach.
    TextFieldStub field;
    field.content = QString(2000, QLatin1Char('a')) + QLatin1Char(' ') + tenWords + QLatin1Char(' ')
        + QString(1000, QLatin1Char('b')) + QLatin1Char(' ') + QString(2000, QLatin1Char('c'));
    field.selection = TextRange {3000, 0};
    CorrectionSpan span = spanOf(tenWords);

    for (int look = 1; look <= 2; ++look) {
        span.attempts = look;
        EXPECT_FALSE(CorrectionFieldReading::findPaste(span, field));
    }
    span.attempts = 3;
    ASSERT_TRUE(CorrectionFieldReading::findPaste(span, field));
    EXPECT_EQ(span.tracker.anchor, 2001);
    EXPECT_FALSE(span.readsScreen);
}

TEST(CorrectionFieldReadingTest, AGridWhoseTextHidesThePasteIsReadAsAScreen)
{
    TextFieldStub field;
    field.content = splitTerminal(tenWords);
    // The caret stands in the middle pane, below the paste.
    field.selection = TextRange {10 * 51 + 25, 0};
    CorrectionSpan span = spanOf(tenWords);

    span.attempts = 2;
    EXPECT_FALSE(CorrectionFieldReading::findPaste(span, field));
    EXPECT_FALSE(span.readsScreen);
    span.attempts = 3;
    ASSERT_TRUE(CorrectionFieldReading::findPaste(span, field));
    EXPECT_TRUE(span.readsScreen);
    EXPECT_EQ(span.tracker.anchored, tenWords);
    EXPECT_EQ(span.tracker.screenLine, 7);

    EXPECT_EQ(CorrectionFieldReading::finalText(span, &field), tenWords);
    field.content = splitTerminal(QStringLiteral("one two three four five six seven eight nine eleven"));
    EXPECT_EQ(CorrectionFieldReading::finalText(span, &field),
              QStringLiteral("one two three four five six seven eight nine eleven"));
}

TEST(CorrectionFieldReadingTest, TheFinalTextOfAnEmptiedFieldDependsOnItsKind)
{
    const QString edited = QStringLiteral("one two three four five six seven eight nine eleven");
    const struct {
        const char* name;
        InterfaceSurface surface;
        bool isEdited;
        std::optional<QString> finalText;
    } cases[] {
        {"chat, unedited", InterfaceSurface::chat, false, tenWords},
        {"document, unedited", InterfaceSurface::document, false, std::nullopt},
        {"document, edited", InterfaceSurface::document, true, edited},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TextFieldStub field;
        field.content = QStringLiteral("Hi ") + tenWords;
        field.selection = TextRange {field.content.size(), 0};
        CorrectionSpan span = spanOf(tenWords, testCase.surface);
        ASSERT_TRUE(CorrectionFieldReading::findPaste(span, field));
        span.tracker.settled = testCase.isEdited ? edited : tenWords;

        field.content.clear();
        EXPECT_EQ(CorrectionFieldReading::finalText(span, &field), testCase.finalText);
    }

    TextFieldStub field;
    field.content = QStringLiteral("Hi ") + tenWords;
    CorrectionSpan span = spanOf(tenWords);
    ASSERT_TRUE(CorrectionFieldReading::findPaste(span, field));
    field.content = QStringLiteral("Hi ") + edited;
    EXPECT_EQ(CorrectionFieldReading::finalText(span, &field), edited);
    EXPECT_EQ(CorrectionFieldReading::finalText(span, nullptr), span.tracker.settled);
}

TEST(CorrectionFieldReadingTest, SamePlaceNeedsLikeWidthsAndHalfTheSmallerArea)
{
    const struct {
        const char* name;
        QRectF first;
        QRectF second;
        bool isSame;
    } cases[] {
        {"identical", {0, 0, 100, 20}, {0, 0, 100, 20}, true},
        {"widths 100 and 130", {0, 0, 100, 20}, {0, 0, 130, 20}, true},
        {"widths 100 and 140", {0, 0, 100, 20}, {0, 0, 140, 20}, false},
        {"moved down by half", {0, 0, 100, 20}, {0, 10, 100, 20}, true},
        {"moved down by more than half", {0, 0, 100, 20}, {0, 11, 100, 20}, false},
        {"apart", {0, 0, 100, 20}, {0, 40, 100, 20}, false},
        {"no height", {0, 0, 100, 0}, {0, 0, 100, 20}, false},
        {"taller field grown around it", {0, 0, 100, 20}, {0, -10, 100, 200}, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(CorrectionFieldReading::occupiesSamePlace(testCase.first, testCase.second), testCase.isSame);
        EXPECT_EQ(CorrectionFieldReading::occupiesSamePlace(testCase.second, testCase.first), testCase.isSame);
    }
}

TEST(CorrectionFieldReadingTest, OnlyAFieldAtTheRememberedPlaceHoldingTheSpanTakesOver)
{
    const AtSpiObject window {QStringLiteral(":1.5"), QStringLiteral("/window")};
    const CorrectionPlace remembered {window, QRectF(10, 10, 400, 80), QStringLiteral("AXTextArea")};
    const struct {
        const char* name;
        bool remembersPlace;
        QString text;
        bool isProtected;
        std::optional<CorrectionPlace> place;
        bool takesOver;
    } cases[] {
        {"same place, span held", true, tenWords, false, remembered, true},
        {"slightly moved and widened", true, QStringLiteral("x ") + tenWords, false,
         CorrectionPlace {window, QRectF(12, 14, 480, 80), QStringLiteral("AXTextArea")}, true},
        {"nothing remembered", false, tenWords, false, remembered, false},
        {"another role", true, tenWords, false,
         CorrectionPlace {window, remembered.frame, QStringLiteral("AXTextField")}, false},
        {"another window", true, tenWords, false,
         CorrectionPlace {AtSpiObject {QStringLiteral(":1.5"), QStringLiteral("/other")}, remembered.frame,
                          remembered.role},
         false},
        {"elsewhere in the window", true, tenWords, false,
         CorrectionPlace {window, QRectF(10, 300, 400, 80), remembered.role}, false},
        {"no place of its own", true, tenWords, false, std::nullopt, false},
        {"span not in it", true, QStringLiteral("an entirely different text"), false, remembered, false},
        {"a password field", true, tenWords, true, remembered, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CorrectionSession session(42);
        auto span = std::make_shared<CorrectionSpan>(spanOf(tenWords));
        ASSERT_TRUE(span->tracker.anchorPaste(tenWords, 0, tenWords.size()));
        session.spans.push_back(span);
        if (testCase.remembersPlace) {
            session.place = remembered;
        }
        TextFieldStub field;
        field.content = testCase.text;
        field.protectedContent = testCase.isProtected;
        LogCapture log;

        const bool takesOver =
            CorrectionFieldReading::takesOver(field, session, [&](const WritingField&) { return testCase.place; });

        EXPECT_EQ(takesOver, testCase.takesOver);
        EXPECT_EQ(log.contains(QStringLiteral("ℹ️ Following a dictation into the field that replaced its own")),
                  testCase.takesOver);
    }
}

TEST(CorrectionFieldReadingTest, TheAppOfThePendingOrOldestSpanIsAskedAboutExclusion)
{
    TemporaryFolder folder;
    DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
    WritingContextSettings settings;
    settings.excludedBundleIdentifiers = {QStringLiteral("Org.Example.Chat")};
    settings.save(defaults);
    const auto spanFrom = [](std::optional<QString> bundleIdentifier) {
        DictationRecord record;
        record.pasted = tenWords;
        record.bundleIdentifier = std::move(bundleIdentifier);
        return std::make_shared<CorrectionSpan>(record, QDateTime::currentDateTimeUtc());
    };
    const std::optional<QString> chat = QStringLiteral("org.example.chat");
    const std::optional<QString> editor = QStringLiteral("org.example.editor");
    const struct {
        const char* name;
        std::optional<std::optional<QString>> pending;
        std::optional<std::optional<QString>> oldest;
        bool isExcluded;
    } cases[] {
        {"pending, excluded in another case", chat, std::nullopt, true},
        {"pending names an allowed app", editor, chat, false},
        {"pending without an app, oldest excluded", std::optional<QString>(), chat, true},
        {"oldest only, allowed", std::nullopt, editor, false},
        {"no app on record", std::optional<QString>(), std::optional<QString>(), false},
        {"no spans at all", std::nullopt, std::nullopt, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CorrectionSession session(42);
        if (testCase.pending) {
            session.pending = spanFrom(*testCase.pending);
        }
        if (testCase.oldest) {
            session.spans.push_back(spanFrom(*testCase.oldest));
            session.spans.push_back(spanFrom(editor));
        }
        EXPECT_EQ(CorrectionFieldReading::isExcluded(session, defaults), testCase.isExcluded);
    }
}

namespace {

class CorrectionPlaceTest : public FieldWindowFixture {
protected:
    std::optional<CorrectionPlace> placeOfFocused(const QString& field, const QString& name)
    {
        EXPECT_TRUE(window->command(QStringLiteral("focus %1").arg(field)));
        const FieldPointer focused = focusedField(name);
        EXPECT_TRUE(focused);
        return focused ? CorrectionFieldReading::place(*focused, client) : std::nullopt;
    }
};

}

TEST_F(CorrectionPlaceTest, TwoFieldsOfOneWindowShareItButNotTheirPlace)
{
    const std::optional<CorrectionPlace> line = placeOfFocused(QStringLiteral("line"), QStringLiteral("Plain field"));
    const std::optional<CorrectionPlace> area = placeOfFocused(QStringLiteral("area"), QStringLiteral("Multi field"));
    ASSERT_TRUE(line.has_value());
    ASSERT_TRUE(area.has_value());

    EXPECT_EQ(line->window, area->window);
    EXPECT_EQ(line->role, QStringLiteral("AXTextField"));
    EXPECT_EQ(area->role, QStringLiteral("AXTextArea"));
    EXPECT_GT(line->frame.width(), 0);
    EXPECT_FALSE(CorrectionFieldReading::occupiesSamePlace(line->frame, area->frame));
    EXPECT_EQ(placeOfFocused(QStringLiteral("line"), QStringLiteral("Plain field")), line);
}
