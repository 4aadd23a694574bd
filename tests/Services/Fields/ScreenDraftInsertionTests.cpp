#include "Services/Fields/ScreenDraftInsertion.h"

#include "TextFieldStub.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Line = ScreenText::Line;
using Source = ScreenDraftInsertion::Source;

// A field that also shows a caret, and lets a test change the field, or what it answered, right
// after each read of its text: between the two readings of the count and the selection.
class CaretFieldStub : public TextFieldStub {
public:
    std::optional<QRectF> caret;
    std::function<void(std::optional<QString>& read)> afterRead;

    std::optional<QRectF> caretBounds(qsizetype) const override { return caret; }
    std::optional<QString> text(TextRange range) const override
    {
        std::optional<QString> read = TextFieldStub::text(range);
        if (afterRead) {
            afterRead(read);
        }
        return read;
    }
};

const QRectF screenCanvas(0, 0, 800, 600);
const QRectF caretAfterNotes(250, 101, 2, 18);
const Line greeting {"Dear Anna,", QRectF(100, 70, 100, 20)};
const Line thanks {"Thanks for the notes from Monday.", QRectF(100, 100, 300, 20)};
const QString fieldText = QStringLiteral("Dear Anna,\nThanks for the notes from Monday.");
const qsizetype afterNotes = fieldText.indexOf(QStringLiteral(" from"));

struct InsertionReading {
    CaretFieldStub field;
    std::vector<Line> lines {greeting, thanks};
    QRectF canvas = screenCanvas;

    InsertionReading()
    {
        field.content = fieldText;
        field.selection = TextRange {afterNotes, 0};
        field.caret = caretAfterNotes;
    }

    std::optional<ScreenDraftInsertion> read() const { return ScreenDraftInsertion::read(field, canvas, lines); }
};
}

TEST(ScreenDraftInsertionTest, ReadsTheTextAroundABareCaretThatTheScreenConfirms)
{
    const ScreenDraftInsertion expected {"Dear Anna,\nThanks for the notes", " from Monday.", Source::accessibility};
    struct ReadCase {
        const char* name;
        std::function<void(InsertionReading&)> change;
        bool reads;
    };
    const std::vector<ReadCase> cases {
        {"as it is", [](InsertionReading&) {}, true},
        {"editability unknown", [](InsertionReading& given) { given.field.editable.reset(); }, true},
        {"caret 5 wide and 80 high", [](InsertionReading& given) { given.field.caret = QRectF(250, 101, 5, 80); },
         true},
        {"caret 8 high", [](InsertionReading& given) { given.field.caret = QRectF(250, 101, 2, 8); }, true},
        {"protected", [](InsertionReading& given) { given.field.protectedContent = true; }, false},
        {"not editable", [](InsertionReading& given) { given.field.editable = false; }, false},
        {"count unknown", [](InsertionReading& given) { given.field.reportedCount = std::optional<qsizetype>(); },
         false},
        {"only a placeholder", [](InsertionReading& given) { given.field.reportedCount = qsizetype(0); }, false},
        {"selection unknown", [](InsertionReading& given) { given.field.selection.reset(); }, false},
        {"text selected",
         [](InsertionReading& given) {
             given.field.selection = TextRange {afterNotes - 5, 5};
         },
         false},
        {"caret past the count",
         [](InsertionReading& given) {
             given.field.selection = TextRange {fieldText.size() + 1, 0};
         },
         false},
        {"caret unknown", [](InsertionReading& given) { given.field.caret.reset(); }, false},
        {"caret 6 wide", [](InsertionReading& given) { given.field.caret = QRectF(250, 101, 6, 18); }, false},
        {"caret without width", [](InsertionReading& given) { given.field.caret = QRectF(250, 101, 0, 18); }, false},
        {"caret 81 high", [](InsertionReading& given) { given.field.caret = QRectF(250, 101, 2, 81); }, false},
        {"caret 7 high", [](InsertionReading& given) { given.field.caret = QRectF(250, 101, 2, 7); }, false},
        {"caret partly outside the canvas", [](InsertionReading& given) { given.canvas = QRectF(0, 0, 800, 110); },
         false},
        {"a read fails", [](InsertionReading& given) { given.field.afterRead = [](auto& read) { read.reset(); }; },
         false},
        {"a read comes back short",
         [](InsertionReading& given) { given.field.afterRead = [](auto& read) { read->chop(1); }; }, false},
        {"the count changes between the readings",
         [](InsertionReading& given) {
             given.field.afterRead = [&field = given.field](auto&) { field.content.append(QLatin1Char('!')); };
         },
         false},
        {"the caret moves between the readings",
         [](InsertionReading& given) {
             given.field.afterRead = [&field = given.field](auto&) { field.selection = TextRange {afterNotes + 1, 0}; };
         },
         false},
        {"text gets selected between the readings",
         [](InsertionReading& given) {
             given.field.afterRead = [&field = given.field](auto&) { field.selection = TextRange {afterNotes, 1}; };
         },
         false},
        {"no screen line at the caret", [](InsertionReading& given) { given.lines = {greeting}; }, false},
        {"two screen lines at the caret",
         [](InsertionReading& given) {
             given.lines.push_back(Line {"Thanks for", QRectF(240, 104, 100, 20)});
         },
         false},
        {"the screen line says something else",
         [](InsertionReading& given) {
             given.lines = {greeting, Line {"Thanks for the notes from Tuesday.", thanks.frame}};
         },
         false},
    };
    for (const ReadCase& example : cases) {
        InsertionReading given;
        example.change(given);
        EXPECT_EQ(given.read(), example.reads ? std::optional(expected) : std::nullopt) << example.name;
    }
}

TEST(ScreenDraftInsertionTest, ReadsRangesInUtf16UnitsAroundEmoji)
{
    InsertionReading given;
    given.field.content =
        QStringLiteral("Dear Anna \U0001F44B\U0001F3FD\nThanks \U0001F642 for the notes from Monday.");
    const qsizetype caret = given.field.content.indexOf(QStringLiteral(" from"));
    given.field.selection = TextRange {caret, 0};
    given.lines = {Line {"Thanks \U0001F642 for the notes from Monday.", thanks.frame}};

    const auto read = given.read();

    ASSERT_TRUE(read);
    EXPECT_EQ(read->before, given.field.content.left(caret));
    EXPECT_EQ(read->after, QStringLiteral(" from Monday."));
    EXPECT_EQ(given.field.lastRead, (TextRange {caret, given.field.content.size() - caret}));
}

TEST(ScreenDraftInsertionTest, ReadsAtMost4000UnitsBeforeAnd2000AfterAndNothingPastTheEnd)
{
    InsertionReading given;
    given.field.content = QString(4100, QLatin1Char('a')) + QStringLiteral(" Thanks for the notes from Monday. ")
        + QString(2500, QLatin1Char('b'));
    const qsizetype caret = given.field.content.indexOf(QStringLiteral(" from"));
    given.field.selection = TextRange {caret, 0};

    const auto read = given.read();

    ASSERT_TRUE(read);
    EXPECT_EQ(read->before, given.field.content.mid(caret - 4000, 4000));
    EXPECT_EQ(read->after, given.field.content.mid(caret, 2000));

    InsertionReading atEnd;
    atEnd.field.selection = TextRange {fieldText.size(), 0};
    atEnd.field.caret = QRectF(402, 101, 2, 18);
    const auto end = atEnd.read();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->before, fieldText);
    EXPECT_EQ(end->after, QString());
    EXPECT_EQ(atEnd.field.textReads, 1);
}

TEST(ScreenDraftInsertionTest, AgreesWhenTheScreenLineSplitsIntoTheEndOfBeforeAndTheStartOfAfter)
{
    const QRectF caret(250, 101, 2, 18);
    struct AgreeCase {
        const char* name;
        QString line;
        QString before;
        QString after;
        bool agrees;
    };
    const std::vector<AgreeCase> cases {
        {"split at the caret", "Thanks for the notes", "Dear Anna, Thanks for", " the notes", true},
        {"spaces and tabs on screen at the split", "Thanks for \t the notes", "Thanks for", "the notes", true},
        {"white space in the field at the split", "Thanks for the notes", "Thanks for  ", "\t\nthe notes", true},
        {"another letter", "Thanks for the notes", "Thanks far", " the notes", false},
        {"a comma only on screen", "Thanks for, the notes", "Thanks for", " the notes", false},
        {"the field's text ends before the line does", "Thanks for the notes", "Thanks for", " the", false},
        {"the caret at the line's start", "Thanks for the notes", "Earlier.\n", "Thanks for the notes too", true},
        {"the caret at the line's end", "Thanks for the notes", "Dear Anna. Thanks for the notes", "\nNext", true},
        {"an accent composed on one side only", "Un caf\u00e9 au lait", "Un caf", "e\u0301 au lait", true},
        {"an accent the screen does not show", "Un cafe au lait", "Un caf", "e\u0301 au lait", false},
    };
    for (const AgreeCase& example : cases) {
        const std::vector<Line> lines {{example.line, QRectF(100, 100, 300, 20)}};
        EXPECT_EQ(ScreenDraftInsertion::agrees(example.before, example.after, caret, lines), example.agrees)
            << example.name;
    }
}

TEST(ScreenDraftInsertionTest, AgreesOnlyWithTheOneLineAtTheCaret)
{
    const QString before = QStringLiteral("Thanks for");
    const QString after = QStringLiteral(" the notes");
    const QRectF line(100, 100, 300, 20);
    struct LineCase {
        const char* name;
        std::vector<Line> lines;
        QRectF caret;
        bool agrees;
    };
    const std::vector<LineCase> cases {
        {"within half the caret's height after the line",
         {{"Thanks for the notes", line}},
         QRectF(408, 101, 2, 20),
         true},
        {"further after it", {{"Thanks for the notes", line}}, QRectF(410, 101, 2, 20), false},
        {"above the line", {{"Thanks for the notes", line}}, QRectF(250, 80, 2, 20), false},
        {"an empty line", {{"", line}}, QRectF(250, 101, 2, 18), false},
        {"no lines", {}, QRectF(250, 101, 2, 18), false},
        {"two lines",
         {{"Thanks for the notes", line}, {"Thanks for the notes", QRectF(200, 105, 300, 20)}},
         QRectF(250, 101, 2, 18),
         false},
    };
    for (const LineCase& example : cases) {
        EXPECT_EQ(ScreenDraftInsertion::agrees(before, after, example.caret, example.lines), example.agrees)
            << example.name;
    }
}

TEST(ScreenDraftInsertionTest, HintsWhereTheDraftContinues)
{
    const QString accented = QStringLiteral("e\u0301");
    const ScreenDraftInsertion longBefore {QString(110, QLatin1Char('a')) + accented.repeated(90), "rest",
                                           Source::confirmedScreen};
    EXPECT_EQ(longBefore.hint(),
              QStringLiteral("Continue after \u201c") + accented.repeated(90) + QStringLiteral("\u201d"));

    const ScreenDraftInsertion atStart {"", QString(90, QLatin1Char('b')) + QString(110, QLatin1Char('c')),
                                        Source::accessibility};
    EXPECT_EQ(atStart.hint(),
              QStringLiteral("Continue before \u201c") + QString(90, QLatin1Char('b')) + QStringLiteral("\u201d"));
}

TEST(ScreenDraftInsertionTest, SourceKeepsItsRawValues)
{
    for (const auto& [source, raw] : std::vector<std::pair<Source, QString>> {
             {Source::accessibility, "accessibility"}, {Source::confirmedScreen, "confirmedScreen"}}) {
        EXPECT_EQ(toRaw(source), raw);
        EXPECT_EQ(fromRaw<Source>(raw), source);
    }
    EXPECT_EQ(fromRaw<Source>("Accessibility"), std::nullopt);
    EXPECT_EQ(fromRaw<Source>(""), std::nullopt);
}
