#include "OverlayCardFixture.h"
#include "Support/QuickItemSearch.h"
#include "Views/Overlays/ScreenDraftChoiceView.h"
#include "Views/Overlays/ScreenDraftLayoutSample.h"
#include "Views/Overlays/ScreenDraftLineView.h"
#include "Views/Overlays/WritingSuggestionView.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

// Failures name the chosen place rather than dumping bytes.
void PrintTo(const ScreenDraftChoice& choice, std::ostream* out)
{
    *out << "line " << choice.position.line << ", character " << choice.position.character;
}

namespace {

using Kind = WritingSuggestions::Kind;
using Key = WritingSuggestionView::Key;
using Parts = WritingSuggestionView::Parts;

// One of the panel's cards over its view, 480 points wide as the panel shows it, offscreen in the
// light appearance.
class SuggestionPanelCardTest : public OverlayCardFixture {
protected:
    void show(const char* file, QObject* view)
    {
        ASSERT_TRUE(make(file, view));
        root->setWidth(480);
        root->setParentItem(window.contentItem());
        // The column settles its height when the scene is first laid out; the window follows it,
        // as the panel's does.
        const auto fit = [this] {
            root->setHeight(root->implicitHeight());
            window.resize(480, int(std::ceil(root->implicitHeight())));
        };
        QObject::connect(root.get(), &QQuickItem::implicitHeightChanged, root.get(), fit);
        fit();
        QObject::connect(&window, &QQuickWindow::frameSwapped, root.get(), [this] { ++frames; });
        window.show();
        ASSERT_TRUE(drawn());
        ASSERT_TRUE(drawn());
    }

    bool drawn()
    {
        const int before = frames;
        window.update();
        return QTest::qWaitFor([&] { return frames > before; }, 10000);
    }

    QQuickItem* item(const QString& name) const { return itemNamed(root.get(), name); }

    QPoint inScene(QQuickItem* target, QPointF point) const { return target->mapToScene(point).toPoint(); }

    QQuickWindow window;
    int frames = 0;
};

const QString draft = QStringLiteral("Thanks for the notes. I will send the draft tonight.\n\nBest, Anna");

class WritingSuggestionCardTest : public SuggestionPanelCardTest {
protected:
    void show(const QString& text, Kind kind, Parts parts)
    {
        root.reset();
        view = std::make_unique<WritingSuggestionView>(text, kind, std::move(parts),
                                                       [this](const Key& key) { sent.push_back(key); });
        SuggestionPanelCardTest::show("Views/Overlays/WritingSuggestionCard.qml", view.get());
    }

    std::unique_ptr<WritingSuggestionView> view;
    std::vector<Key> sent;
};

TEST_F(WritingSuggestionCardTest, AClickAnywhereOnAButtonsRowSendsItsKey)
{
    show(draft, Kind::draft, Parts(draft, Kind::draft, true, false, std::nullopt));
    const std::vector<Key> keys = {Key(Key::Case::accept), Key(Key::Case::acceptSentence),
                                   Key(Key::Case::acceptParagraph), Key(Key::Case::dismiss)};
    for (std::size_t index = 0; index < keys.size(); ++index) {
        QQuickItem* button = item(QStringLiteral("button%1").arg(index));
        ASSERT_TRUE(button) << index;
        EXPECT_EQ(button->height(), 28) << index;
        EXPECT_FALSE(button->activeFocusOnTab());
        // The corner of the row, away from the key cap and the caption.
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, inScene(button, {1, button->height() - 1}));
        ASSERT_EQ(sent.size(), index + 1);
        EXPECT_EQ(sent.back(), keys[index]) << index;
    }
    EXPECT_FALSE(window.activeFocusItem() && window.activeFocusItem() != window.contentItem())
        << "no part of the card takes the keyboard focus";
}

TEST_F(WritingSuggestionCardTest, TextsRenderAtTheirPixelSizes)
{
    show(draft, Kind::draft, Parts(draft, Kind::draft, true, false, QStringLiteral("Continue after \u201CHi\u201D")));
    const std::vector<std::pair<QString, int>> rows = {
        {"continuationHint", 11}, {"suggestion", 14}, {"title", 11}, {"keyCap", 11}, {"caption", 11}};
    for (const auto& [name, pixelSize] : rows) {
        QQuickItem* text = item(name);
        ASSERT_TRUE(text) << name.toStdString();
        const QFont font = text->property("font").value<QFont>();
        EXPECT_EQ(font.pixelSize(), pixelSize) << name.toStdString();
        EXPECT_EQ(font.weight(), name == QLatin1String("keyCap") ? QFont::DemiBold : QFont::Normal)
            << name.toStdString();
    }
    EXPECT_EQ(item("title")->property("text").toString(), QStringLiteral("Draft"));
    EXPECT_FALSE(item("screenNote")->isVisible());
}

TEST_F(WritingSuggestionCardTest, ALongTextStopsAtFourteenLinesAndBlankEndsAreNotShown)
{
    QStringList lines;
    for (int line = 1; line <= 20; ++line) {
        lines << QStringLiteral("Line %1 of a long suggestion.").arg(line);
    }
    const QString text = QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')) + QStringLiteral("\n \n");
    show(text, Kind::reply, Parts(text, Kind::reply, true, false, std::nullopt));
    QQuickItem* suggestion = item("suggestion");
    EXPECT_EQ(suggestion->property("lineCount").toInt(), 14);
    EXPECT_TRUE(suggestion->property("truncated").toBool());
    EXPECT_TRUE(suggestion->property("text").toString().startsWith(QStringLiteral("Line 1 ")));
    EXPECT_LT(root->implicitHeight(), 15 * QFontMetricsF(Typography::bodyMedium()).lineSpacing() + 100);
}

TEST_F(WritingSuggestionCardTest, ScreenTextShowsItsNoteAndAPasteButton)
{
    show(draft, Kind::rewrite, Parts(draft, Kind::rewrite, false, true, std::nullopt));
    EXPECT_TRUE(item("screenNote")->isVisible());
    EXPECT_FALSE(item("continuationHint")->isVisible());
    EXPECT_EQ(item("caption")->property("text").toString(), QStringLiteral("to paste"));
}

TEST_F(WritingSuggestionCardTest, AHoveredButtonsToolTipOpensInAWindowOfItsOwn)
{
    show(draft, Kind::draft, Parts(draft, Kind::draft, true, false, std::nullopt));
    QQuickItem* accept = item("button0");
    const QList<QWindow*> windows = QGuiApplication::allWindows();
    const auto found = std::ranges::find_if(windows, [](QWindow* other) {
        return other->property("text").toString() == QLatin1String("Accept draft (Tab)");
    });
    ASSERT_NE(found, windows.end());
    QWindow* tip = *found;
    EXPECT_NE(tip, &window);
    EXPECT_FALSE(tip->isVisible());
    // The offscreen platform moves the pointer into every window it shows, which ends the hover
    // at once, so the opening is caught as it happens.
    std::optional<QRect> opened;
    QObject::connect(tip, &QWindow::visibleChanged, tip, [&](bool visible) {
        if (visible && !opened) {
            opened = tip->geometry();
        }
    });
    QTest::mouseMove(&window, inScene(accept, {accept->width() / 2, accept->height() / 2}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 10000));
    EXPECT_TRUE(tip->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_LT(opened->bottom(), window.mapToGlobal(inScene(accept, {0, 0})).y()) << "above the button";
}

class ScreenDraftChoiceCardTest : public SuggestionPanelCardTest {
protected:
    void show(const QStringList& lines, ScreenDraftPosition position)
    {
        root.reset();
        shown = ScreenDraftChoice {stackedLayout(lines), position};
        view = std::make_unique<ScreenDraftChoiceView>(
            shown, std::nullopt, [this](const std::optional<ScreenDraftChoice>& choice) { chosen.push_back(choice); },
            [this] { ++cancels; });
        SuggestionPanelCardTest::show("Views/Overlays/ScreenDraftChoiceCard.qml", view.get());
    }

    ScreenDraftLineView* lineView(int index) const
    {
        QQuickItem* row = item(QStringLiteral("line%1").arg(index));
        return row ? row->findChild<ScreenDraftLineView*>() : nullptr;
    }

    ScreenDraftChoice shown;
    std::unique_ptr<ScreenDraftChoiceView> view;
    std::vector<std::optional<ScreenDraftChoice>> chosen;
    int cancels = 0;
};

const QStringList fiveLines = {"Dear Anna,", "Thanks for the na\u00EFve caf\u00E9 \U0001F44D\U0001F3FD tips.",
                               "I tried two of them", "and the third is next", "on my list."};

TEST_F(ScreenDraftChoiceCardTest, AClickInARowChoosesThatLineAndCharacter)
{
    show(fiveLines, {4, 11});
    ScreenDraftLineView* line = lineView(1);
    ASSERT_TRUE(line);
    // The right half of "ï" (the third character) marks the place after it.
    const QRectF before = *line->layout().caretRect(2);
    const QRectF after = *line->layout().caretRect(3);
    const QPointF rightHalf((before.x() * 0.25 + after.x() * 0.75), before.center().y());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, inScene(line, rightHalf));
    // Beyond the end of the line, clear of the scroll bar at the list's edge.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, inScene(line, {line->width() - 30, 10}));
    const std::vector<std::optional<ScreenDraftChoice>> expected = {
        ScreenDraftChoice {shown.layout, {1, 3}},
        ScreenDraftChoice {shown.layout, {1, 33}},
    };
    EXPECT_EQ(chosen, expected);
}

TEST_F(ScreenDraftChoiceCardTest, AScreenReadersDefaultActionOnARowChoosesTheLinesEnd)
{
    show(fiveLines, {4, 11});
    QQuickItem* row = item(QStringLiteral("line2"));
    ASSERT_TRUE(row);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(row);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), fiveLines[2]);
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Continue after this line"));
    EXPECT_EQ(accessible->childCount(), 0) << "the row is one element";
    ASSERT_TRUE(accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, (std::vector<std::optional<ScreenDraftChoice>> {ScreenDraftChoice {shown.layout, {2, 19}}}));
}

TEST_F(ScreenDraftChoiceCardTest, ButtonsConfirmDraftFromThePageAndCancel)
{
    show(fiveLines, {1, 4});
    for (const char* name : {"confirm", "page", "cancel"}) {
        QQuickItem* button = item(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                          inScene(button, {button->width() / 2, button->height() / 2}));
    }
    EXPECT_EQ(chosen, (std::vector<std::optional<ScreenDraftChoice>> {shown, std::nullopt}));
    EXPECT_EQ(cancels, 1);
}

TEST_F(ScreenDraftChoiceCardTest, TheListGrowsWithItsLinesAndScrollsTheMarkedOneToTheMiddle)
{
    const std::vector<std::pair<qsizetype, qreal>> rows = {{1, 72}, {3, 144}, {5, 200}};
    for (const auto& [count, height] : rows) {
        show(fiveLines.mid(0, count), {0, 0});
        EXPECT_EQ(item("lineList")->height(), height) << count;
        window.hide();
    }

    QStringList many;
    for (int line = 1; line <= 12; ++line) {
        many << QStringLiteral("Line %1 of the page").arg(line);
    }
    show(many, {9, 2});
    QQuickItem* list = item("lineList");
    QQuickItem* marked = item(QStringLiteral("line9"));
    ASSERT_TRUE(list && marked);
    const qreal middle = marked->mapToItem(list, QPointF(0, marked->height() / 2)).y();
    EXPECT_NEAR(middle, list->height() / 2, 1);
}

TEST_F(ScreenDraftChoiceCardTest, TheMarkedRowIsHighlightedWithTheCaretInItsLine)
{
    show(fiveLines, {1, 6});
    ASSERT_TRUE(drawn());
    const QImage image = window.grabWindow();
    ScreenDraftLineView* line = lineView(1);
    const QRectF caret = *line->layout().caretRect(6);
    const QPoint onCaret = inScene(line, caret.center());
    EXPECT_EQ(image.pixelColor(onCaret).rgb(), theme.lightColors()->brandAccent().rgb());
    QQuickItem* row = item(QStringLiteral("line1"));
    EXPECT_EQ(image.pixelColor(inScene(row, {2, row->height() / 2})).rgb(), theme.lightColors()->bgSelected().rgb());
    QQuickItem* other = item(QStringLiteral("line2"));
    EXPECT_EQ(image.pixelColor(inScene(other, {2, other->height() / 2})).rgb(), theme.lightColors()->bgCard().rgb());
    EXPECT_EQ(lineView(2)->position(), QVariant()) << "no caret in the other lines";
}

}
