#include "Views/Overlays/ScreenDraftChoiceView.h"
#include "Views/Overlays/ScreenDraftExplanation.h"
#include "Views/Overlays/ScreenDraftLayoutSample.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenDraftExplanationTest, NamesTheAppOrThisEditor)
{
    const std::vector<std::pair<std::optional<QString>, QString>> rows = {
        {std::nullopt, "this editor"},
        {QStringLiteral(""), "this editor"},
        {QStringLiteral("  \n\t"), "this editor"},
        {QStringLiteral(" Scribus\n"), "Scribus"},
    };
    for (const auto& [appName, named] : rows) {
        EXPECT_EQ(ScreenDraftExplanation::cursor(appName),
                  QStringLiteral("Tarvik can\u2019t read the cursor position in ") + named
                      + QStringLiteral(". Choose the matching position below."));
    }
}

TEST(ScreenDraftChoiceViewTest, ListIsFortyEightPointsALineBetweenSeventyTwoAndTwoHundred)
{
    const std::vector<std::pair<qsizetype, int>> rows = {{0, 72},  {1, 72},  {2, 96},  {3, 144},
                                                         {4, 192}, {5, 200}, {40, 200}};
    for (const auto& [lines, height] : rows) {
        EXPECT_EQ(ScreenDraftChoiceView::listHeight(lines), height) << lines;
    }
}

class ScreenDraftChoiceViewReportsTest : public testing::Test {
protected:
    ScreenDraftLayout layout =
        stackedLayout({"Dear Anna,", "Thanks for the na\u00EFve caf\u00E9 \U0001F44D\U0001F3FD", "See you"});
    ScreenDraftChoice shown {layout, {1, 4}};
    std::vector<std::optional<ScreenDraftChoice>> chosen;
    int cancels = 0;
    ScreenDraftChoiceView view {shown, QStringLiteral("Scribus"),
                                [this](const std::optional<ScreenDraftChoice>& choice) { chosen.push_back(choice); },
                                [this] { ++cancels; }};
};

TEST_F(ScreenDraftChoiceViewReportsTest, ButtonsConfirmTheChoiceAsShownDraftFromThePageOrCancel)
{
    const QList<SuggestionAction> actions = view.actions();
    ASSERT_EQ(actions.size(), 3);
    const std::vector<std::array<QString, 3>> texts = {
        {"Enter / Tab", "to continue", "Continue at the marked position"},
        {"\u21E7Tab", "draft from page", "Draft from the page without a continuation"},
        {"Esc", "to cancel", "Cancel draft"},
    };
    for (qsizetype index = 0; index < actions.size(); ++index) {
        EXPECT_EQ((std::array {actions[index].shortcut, actions[index].caption, actions[index].label}),
                  texts[std::size_t(index)]);
    }
    EXPECT_EQ(actions[2].toolTip(), QStringLiteral("Cancel draft (Esc)"));

    view.perform(0);
    view.perform(1);
    EXPECT_EQ(chosen, (std::vector<std::optional<ScreenDraftChoice>> {shown, std::nullopt}));
    EXPECT_EQ(cancels, 0);
    view.perform(2);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(ScreenDraftChoiceViewReportsTest, AClickChoosesItsPlaceAndTheDefaultActionTheLinesEnd)
{
    view.select(2, 3);
    view.chooseLineEnd(1);
    view.chooseLineEnd(3);
    const std::vector<std::optional<ScreenDraftChoice>> expected = {
        ScreenDraftChoice {layout, {2, 3}},
        ScreenDraftChoice {layout, {1, 27}},
    };
    EXPECT_EQ(chosen, expected) << "the end counts characters as seen, the emoji with its skin tone as one";
}

TEST_F(ScreenDraftChoiceViewReportsTest, ShowsTheLinesTheMarkAndTheQuestion)
{
    EXPECT_EQ(view.lines(),
              (QStringList {"Dear Anna,", "Thanks for the na\u00EFve caf\u00E9 \U0001F44D\U0001F3FD", "See you"}));
    EXPECT_EQ(view.markedLine(), 1);
    EXPECT_EQ(view.markedCharacter(), 4);
    EXPECT_EQ(view.listHeight(), 144);
    EXPECT_EQ(
        view.explanation(),
        QStringLiteral("Tarvik can\u2019t read the cursor position in Scribus. Choose the matching position below."));
    EXPECT_EQ(ScreenDraftChoiceView::selectionNote(),
              QStringLiteral("Rewriting selected text isn\u2019t supported here. If text is selected, place the cursor "
                             "in the editor and ask again."));
}

}
