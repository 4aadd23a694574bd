#include "Platform/X11/X11KeyGrabs.h"
#include "Platform/X11/XcbHandles.h"

#include <gtest/gtest.h>

namespace {

struct KeymapCase {
    const char* layouts;
    xkb_keysym_t keysym;
    std::uint32_t keycode; // 0: no key gives it
};

// Keycodes of the evdev rules, which the X server's keymaps use.
constexpr std::uint32_t keyA = 38;
constexpr std::uint32_t keyD = 40;

class X11KeyGrabsKeycodeTest : public ::testing::TestWithParam<KeymapCase> {};

// The keymaps are compiled from the system's layouts, as the X server compiles them, without a
// display: which key a grab takes depends on the keymap alone.
TEST_P(X11KeyGrabsKeycodeTest, TheKeyIsFoundInAnyLayoutOfTheKeymap)
{
    const KeymapCase& keymapCase = GetParam();
    const XkbContext context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    ASSERT_TRUE(context);
    const xkb_rule_names names {.rules = "evdev", .model = "pc105", .layout = keymapCase.layouts,
                                .variant = nullptr, .options = nullptr};
    const XkbKeymap keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    ASSERT_TRUE(keymap) << "the layouts " << keymapCase.layouts << " are not installed";
    EXPECT_EQ(X11KeyGrabs::keycode(keymap.get(), keymapCase.keysym), keymapCase.keycode);
}

INSTANTIATE_TEST_SUITE_P(Layouts, X11KeyGrabsKeycodeTest,
                         ::testing::Values(KeymapCase {"us", XKB_KEY_d, keyD},
                                           // A Cyrillic layout alone has no D.
                                           KeymapCase {"ru", XKB_KEY_d, 0},
                                           // A letter shortcut's key comes from the Latin second layout.
                                           KeymapCase {"ru,us", XKB_KEY_d, keyD},
                                           KeymapCase {"ru,us", XKB_KEY_Cyrillic_ve, keyD},
                                           // On a French keyboard Q sits where A is on an American one.
                                           KeymapCase {"fr", XKB_KEY_q, keyA},
                                           KeymapCase {"us,fr", XKB_KEY_q, 24}));

}
