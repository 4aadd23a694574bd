#include "Services/Input/SwallowedKeys.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t tab = 23;
constexpr std::uint32_t space = 65;
constexpr std::uint16_t shift = 0x1;
constexpr std::uint16_t capsLock = 0x2;
constexpr std::uint16_t control = 0x4;
constexpr std::uint16_t numLock = 0x10;

}

TEST(SwallowedKeysTest, PressesMatchTheGrabbedCombinationWhateverTheLocks)
{
    SwallowedKeys keys;
    keys.add({.keycode = tab, .modifiers = 0});
    keys.add({.keycode = space, .modifiers = control | shift});
    const struct {
        std::uint32_t keycode;
        std::uint16_t modifiers;
        bool swallowed;
    } presses[] = {
        {tab, 0, true},
        {tab, capsLock | numLock, true},
        {tab, shift, false},
        {space, control | shift, true},
        {space, control | shift | numLock, true},
        {space, control, false},
        {space, 0, false},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(testing::Message() << press.keycode << " with " << press.modifiers);
        EXPECT_EQ(keys.notePress(press.keycode, press.modifiers, 1000), press.swallowed);
        keys.noteRelease(press.keycode);
    }
}

TEST(SwallowedKeysTest, ASwallowedKeyIsHeldUntilItsReleaseAndEachAddNeedsItsRemove)
{
    SwallowedKeys keys;
    keys.add({.keycode = tab, .modifiers = 0});
    keys.add({.keycode = tab, .modifiers = 0});
    EXPECT_FALSE(keys.notePress(space, 0, 1000));
    EXPECT_FALSE(keys.isHeld());
    EXPECT_TRUE(keys.notePress(tab, 0, 1000));
    keys.noteRelease(space);
    EXPECT_TRUE(keys.isHeld());
    keys.noteRelease(tab);
    EXPECT_FALSE(keys.isHeld());

    keys.remove({.keycode = tab, .modifiers = 0});
    EXPECT_TRUE(keys.notePress(tab, 0, 1000));
    keys.noteRelease(tab);
    keys.remove({.keycode = tab, .modifiers = 0});
    EXPECT_FALSE(keys.notePress(tab, 0, 1000));
    EXPECT_FALSE(keys.isHeld());
}

TEST(SwallowedKeysTest, APressAGrabReceivedIsSwallowedAfterTheGrabIsGoneButOnlyThatPress)
{
    SwallowedKeys keys;
    keys.noteGrabbed(tab, 5000);
    // The raw report of the press is read after the grab was let go.
    EXPECT_TRUE(keys.notePress(tab, 0, 5000));
    EXPECT_TRUE(keys.isHeld());
    keys.noteRelease(tab);
    // The next press of the same key went to the app.
    EXPECT_FALSE(keys.notePress(tab, 0, 5000));
    EXPECT_FALSE(keys.notePress(tab, 0, 5200));
    keys.noteGrabbed(space, 6000);
    EXPECT_FALSE(keys.notePress(tab, 0, 6000));
}
