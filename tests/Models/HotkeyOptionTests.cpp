#include "Models/HotkeyOption.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t option = 0x80000;
constexpr std::uint64_t control = 0x40000;
constexpr std::uint64_t function = 0x800000;

class HotkeySettingsTest : public testing::Test {
protected:
    TemporaryFolder folder;
    DefaultsStore store {folder.filePath("defaults.json")};
};

}

TEST(HotkeyOptionTest, EveryChoiceRoundTripsByItsStoredNameAndNamesItsXkbKey)
{
    struct Case {
        HotkeyOption option;
        const char* raw;
        const char* displayName;
        std::optional<QString> xkbName;
    };
    const Case cases[] = {
        {HotkeyOption::fn, "fn", "Fn", std::nullopt},
        {HotkeyOption::rightCommand, "rightCommand", "Right Super", "RWIN"},
        {HotkeyOption::leftCommand, "leftCommand", "Left Super", "LWIN"},
        {HotkeyOption::rightControl, "rightControl", "Right Ctrl", "RCTL"},
        {HotkeyOption::leftControl, "leftControl", "Left Ctrl", "LCTL"},
        {HotkeyOption::rightOption, "rightOption", "Right Alt", "RALT"},
        {HotkeyOption::leftOption, "leftOption", "Left Alt", "LALT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toRaw(c.option), QString::fromLatin1(c.raw));
        EXPECT_EQ(fromRaw<HotkeyOption>(QString::fromLatin1(c.raw)), c.option);
        EXPECT_EQ(displayName(c.option), QString::fromLatin1(c.displayName));
        EXPECT_EQ(xkbKeyName(c.option), c.xkbName) << c.raw;
    }
    EXPECT_FALSE(fromRaw<HotkeyOption>(QStringLiteral("RightOption")));
}

TEST(HotkeyOptionTest, IsDownTellsTheSidesApartByTheirDeviceBits)
{
    struct Case {
        HotkeyOption option;
        std::uint64_t flags;
        bool down;
    };
    const Case cases[] = {
        {HotkeyOption::rightOption, option | 0x0040, true},
        {HotkeyOption::rightOption, option | 0x0020, false}, // only the left Option key
        {HotkeyOption::rightOption, option, true}, // no side bits: cannot tell, counts as down
        {HotkeyOption::rightOption, 0x0040, false}, // no Option flag
        {HotkeyOption::leftControl, control | 0x2000, false},
        {HotkeyOption::leftControl, control | 0x0001 | 0x2000, true},
        {HotkeyOption::rightCommand, 0x100000 | 0x0010, true},
        {HotkeyOption::leftCommand, 0x100000 | 0x0010, false},
        {HotkeyOption::fn, function | 0x0040 | 0x2000, true},
        {HotkeyOption::fn, option, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isDown(c.option, c.flags), c.down) << toRaw(c.option).toStdString() << " " << std::hex << c.flags;
    }
    EXPECT_EQ(keyCode(HotkeyOption::rightOption), 61);
    EXPECT_FALSE(deviceMasks(HotkeyOption::fn));
}

TEST_F(HotkeySettingsTest, AFreshInstallOnlyMarksTheStepAndUsesRightAlt)
{
    HotkeySettings::keepEarlierDefault(store);

    EXPECT_TRUE(store.boolValue(HotkeySettings::earlierDefaultKeptKey));
    EXPECT_FALSE(store.contains(HotkeySettings::selectedHotkeyKey));
    EXPECT_EQ(HotkeySettings::getSelectedHotkey(store), HotkeyOption::rightOption);
}

TEST_F(HotkeySettingsTest, AUserWhoFinishedSetupKeepsFnOnceAndOnlyOnce)
{
    store.setValue(HotkeySettings::hasCompletedOnboardingKey, true);

    HotkeySettings::keepEarlierDefault(store);
    EXPECT_EQ(store.stringValue(HotkeySettings::selectedHotkeyKey), QStringLiteral("fn"));
    EXPECT_EQ(HotkeySettings::current(store), HotkeyOption::fn);

    store.remove(HotkeySettings::selectedHotkeyKey);
    HotkeySettings::keepEarlierDefault(store);
    EXPECT_EQ(HotkeySettings::getSelectedHotkey(store), HotkeyOption::rightOption);
}

TEST_F(HotkeySettingsTest, AnEarlierChoiceIsNotOverwrittenByTheStep)
{
    store.setValue(HotkeySettings::hasCompletedOnboardingKey, true);
    store.setValue(HotkeySettings::selectedHotkeyKey, QStringLiteral("leftControl"));

    HotkeySettings::keepEarlierDefault(store);

    EXPECT_EQ(HotkeySettings::current(store), HotkeyOption::leftControl);
}

TEST_F(HotkeySettingsTest, TheOlderFnSwitchMigratesOnlyWhenOn)
{
    store.setValue(HotkeySettings::useFnKeyKey, true);
    store.setValue(HotkeySettings::selectedHotkeyKey, QStringLiteral("leftCommand"));

    EXPECT_EQ(HotkeySettings::getSelectedHotkey(store), HotkeyOption::fn);
    EXPECT_EQ(store.stringValue(HotkeySettings::selectedHotkeyKey), QStringLiteral("fn"));
    EXPECT_FALSE(store.contains(HotkeySettings::useFnKeyKey));

    store.remove(HotkeySettings::selectedHotkeyKey);
    store.setValue(HotkeySettings::useFnKeyKey, false);
    EXPECT_EQ(HotkeySettings::getSelectedHotkey(store), HotkeyOption::rightOption);
    EXPECT_TRUE(store.contains(HotkeySettings::useFnKeyKey));
    EXPECT_FALSE(store.contains(HotkeySettings::selectedHotkeyKey));
}

TEST_F(HotkeySettingsTest, AnUnknownStoredNameMeansTheDefaultAndIsLeftInPlace)
{
    store.setValue(HotkeySettings::selectedHotkeyKey, QStringLiteral("capsLock"));

    EXPECT_EQ(HotkeySettings::getSelectedHotkey(store), HotkeyOption::rightOption);
    EXPECT_EQ(store.stringValue(HotkeySettings::selectedHotkeyKey), QStringLiteral("capsLock"));
}

TEST_F(HotkeySettingsTest, EveryModeButZeroToggles)
{
    EXPECT_TRUE(HotkeySettings::isHoldMode(store));
    store.setValue(HotkeySettings::recordingModeKey, 1);
    EXPECT_FALSE(HotkeySettings::isHoldMode(store));
    store.setValue(HotkeySettings::recordingModeKey, 2);
    EXPECT_FALSE(HotkeySettings::isHoldMode(store));
}

// X never reports fn: a menu offers it only while it is the stored choice, which stays shown
// until another key is picked, and then leaves the menu.
TEST_F(HotkeySettingsTest, MenusOfferFnOnlyWhileItIsTheStoredChoice)
{
    const QStringList withoutFn {"Right Super", "Left Super", "Right Ctrl", "Left Ctrl", "Right Alt", "Left Alt"};
    EXPECT_EQ(HotkeySettings::displayNames(HotkeyOption::rightOption), withoutFn);
    EXPECT_EQ(HotkeySettings::currentIndex(HotkeyOption::rightOption), 4);
    EXPECT_EQ(HotkeySettings::displayNames(HotkeyOption::fn), QStringList {"Fn"} + withoutFn);
    EXPECT_EQ(HotkeySettings::currentIndex(HotkeyOption::fn), 0);

    HotkeySettings::chooseHotkey(store, 0);
    EXPECT_EQ(HotkeySettings::current(store), HotkeyOption::rightCommand) << "the first key offered is not fn";

    store.setValue(HotkeySettings::selectedHotkeyKey, QStringLiteral("fn"));
    HotkeySettings::chooseHotkey(store, 0);
    EXPECT_EQ(HotkeySettings::current(store), HotkeyOption::fn) << "fn stays while it is chosen";
    HotkeySettings::chooseHotkey(store, 5);
    EXPECT_EQ(HotkeySettings::current(store), HotkeyOption::rightOption);
    HotkeySettings::chooseHotkey(store, 6);
    EXPECT_EQ(HotkeySettings::current(store), HotkeyOption::rightOption) << "past the end of the menu now offered";
}
