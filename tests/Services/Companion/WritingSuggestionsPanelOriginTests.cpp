#include "Services/Companion/WritingSuggestions.h"

#include <gtest/gtest.h>

namespace {

struct OriginRow {
    const char* name;
    QRectF caret;
    QSizeF size;
    QRectF visible;
    QPoint expected;
};

TEST(WritingSuggestionsPanelOriginTest, PlacesThePanelBesideTheCaretWithinTheScreen)
{
    const QRectF screen(0, 30, 1280, 770); // a panel bar along the top
    const std::vector<OriginRow> rows = {
        {"below the caret", {400, 300, 2, 18}, {480, 100}, screen, {388, 324}},
        {"above a caret near the bottom", {400, 740, 2, 18}, {480, 100}, screen, {388, 634}},
        {"at the left edge", {0, 300, 2, 18}, {480, 100}, screen, {4, 324}},
        {"at the right edge", {1270, 300, 2, 18}, {480, 100}, screen, {796, 324}},
        {"wider than the screen: the right margin wins", {100, 300, 2, 18}, {480, 100}, {0, 0, 487, 800}, {3, 324}},
        {"taller than the screen: the top edge wins", {400, 300, 2, 18}, {480, 900}, screen, {388, 30}},
        {"above would leave the top", {400, 60, 2, 700}, {480, 100}, screen, {388, 30}},
        {"halves round away from zero", {400.5, 300.5, 2, 18}, {480, 100}, screen, {389, 325}},
        {"on a second screen", {1500, 200, 2, 18}, {480, 100}, {1280, 0, 1920, 1080}, {1488, 224}},
    };
    for (const OriginRow& row : rows) {
        EXPECT_EQ(WritingSuggestions::panelOrigin(row.caret, row.size, row.visible, 6), row.expected) << row.name;
    }
}

}
