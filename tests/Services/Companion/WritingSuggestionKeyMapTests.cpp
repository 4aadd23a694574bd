#include "Services/Companion/WritingSuggestionKeyMap.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

using namespace WritingSuggestionKeyMap;
using Key = WritingSuggestionPanelKey;
using Case = Key::Case;

struct KeyRow {
    const char* name;
    KeyPress press;
    bool screenChoice;
    Key expected;
};

TEST(WritingSuggestionKeyMapTest, MapsKeyPressesToPanelKeys)
{
    const Key other(Case::other);
    const std::vector<KeyRow> rows = {
        {"Tab", {XKB_KEY_Tab, 0, "\t"}, false, Key(Case::accept)},
        {"Tab in the choice", {XKB_KEY_Tab, 0, "\t"}, true, Key(Case::accept)},
        {"Ctrl+Tab", {XKB_KEY_Tab, control, "\t"}, false, other},
        {"Shift+Tab", {XKB_KEY_Tab, shift, ""}, false, other},
        {"Shift+Tab in the choice", {XKB_KEY_Tab, shift, ""}, true, Key(Case::screenPage)},
        {"Return", {XKB_KEY_Return, 0, "\r"}, false, Key(Case::returnKey)},
        {"keypad Enter", {XKB_KEY_KP_Enter, 0, "\r"}, false, Key(Case::returnKey)},
        {"Return in the choice", {XKB_KEY_Return, 0, "\r"}, true, Key(Case::accept)},
        {"keypad Enter in the choice", {XKB_KEY_KP_Enter, 0, "\r"}, true, Key(Case::accept)},
        {"Shift+Return", {XKB_KEY_Return, shift, "\r"}, false, other},
        {"Ctrl+Right", {XKB_KEY_Right, control, ""}, false, Key(Case::acceptSentence)},
        {"Ctrl+Right in the choice", {XKB_KEY_Right, control, ""}, true, Key(Case::acceptSentence)},
        {"Ctrl+Shift+Right", {XKB_KEY_Right, control | shift, ""}, false, other},
        {"Ctrl+Down", {XKB_KEY_Down, control, ""}, false, Key(Case::acceptParagraph)},
        {"Alt+Down", {XKB_KEY_Down, alt, ""}, false, other},
        {"Escape", {XKB_KEY_Escape, 0, "\x1b"}, false, Key(Case::dismiss)},
        {"Shift+Escape", {XKB_KEY_Escape, shift, "\x1b"}, false, other},
        {"Left in the choice", {XKB_KEY_Left, 0, ""}, true, Key::screenPosition(0, -1)},
        {"Right in the choice", {XKB_KEY_Right, 0, ""}, true, Key::screenPosition(0, 1)},
        {"Up in the choice", {XKB_KEY_Up, 0, ""}, true, Key::screenPosition(-1, 0)},
        {"Down in the choice", {XKB_KEY_Down, 0, ""}, true, Key::screenPosition(1, 0)},
        {"Right outside the choice", {XKB_KEY_Right, 0, ""}, false, other},
        {"Up outside the choice", {XKB_KEY_Up, 0, ""}, false, other},
        {"a letter", {XKB_KEY_a, 0, "a"}, false, Key::typed("a")},
        {"a shifted letter", {XKB_KEY_a, shift, "A"}, false, Key::typed("A")},
        {"a letter in the choice", {XKB_KEY_e, 0, "é"}, true, Key::typed("é")},
        {"Ctrl+A", {XKB_KEY_a, control, "\x01"}, false, other},
        {"Alt+O", {XKB_KEY_o, alt, "ø"}, false, other},
        {"Super+C", {XKB_KEY_c, super, "c"}, false, other},
        {"Delete", {XKB_KEY_BackSpace, 0, "\b"}, false, other},
        {"Forward Delete", {XKB_KEY_Delete, 0, "\x7f"}, false, other},
        {"an F-key", {XKB_KEY_F5, 0, ""}, false, other},
        {"a space", {XKB_KEY_space, 0, " "}, false, Key::typed(" ")},
    };
    for (const KeyRow& row : rows) {
        EXPECT_EQ(key(row.press, row.screenChoice), row.expected) << row.name;
    }
}

}
