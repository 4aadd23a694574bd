#include "Services/Companion/WritingSuggestionPanel.h"

#include <gtest/gtest.h>

namespace {

using Key = WritingSuggestionPanel::Key;
using Case = Key::Case;
using Kind = WritingSuggestions::Kind;

TEST(WritingSuggestionPanelKeyTest, OnlyThePanelsOwnKeysAreShortcuts)
{
    const std::vector<std::pair<Key, bool>> rows = {
        {Key(Case::accept), true},     {Key(Case::acceptSentence), true}, {Key(Case::acceptParagraph), true},
        {Key(Case::dismiss), true},    {Key(Case::screenPage), true},     {Key::screenPosition(-1, 0), true},
        {Key(Case::returnKey), false}, {Key(Case::other), false},         {Key::typed(QStringLiteral("ø")), false},
    };
    for (const auto& [key, isShortcut] : rows) {
        EXPECT_EQ(key.isShortcut(), isShortcut) << int(key.kind());
    }
}

TEST(WritingSuggestionPanelKeyTest, KeysAreEqualByCaseAndPayload)
{
    EXPECT_EQ(Key::screenPosition(0, 1), Key::screenPosition(0, 1));
    EXPECT_NE(Key::screenPosition(0, 1), Key::screenPosition(0, -1));
    EXPECT_NE(Key::screenPosition(1, 0), Key::screenPosition(0, 1));
    EXPECT_EQ(Key::typed(QStringLiteral("a")).text(), QStringLiteral("a"));
    EXPECT_NE(Key::typed(QStringLiteral("a")), Key::typed(QStringLiteral("b")));
    EXPECT_NE(Key(Case::accept), Key(Case::returnKey));
}

TEST(WritingSuggestionPanelTest, EachKindHasATitleAndASpokenName)
{
    const std::vector<std::tuple<Kind, QString, QString>> rows = {
        {Kind::draft, "Draft", "Suggested draft"},
        {Kind::reply, "Reply", "Suggested reply"},
        {Kind::rewrite, "Rewrite", "Suggested rewrite"},
    };
    for (const auto& [kind, title, spokenName] : rows) {
        EXPECT_EQ(WritingSuggestionPanel::title(kind), title);
        EXPECT_EQ(WritingSuggestionPanel::spokenName(kind), spokenName);
    }
}

}
