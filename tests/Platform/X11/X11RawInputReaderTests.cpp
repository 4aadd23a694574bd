#include "Platform/X11/X11RawInputReader.h"
#include "Support/FakeInput.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Kind = RawInputEvent::Kind;

class X11RawInputReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!input.isAvailable()) {
            GTEST_SKIP() << "needs an X display with XTest (run under scripts/with-desktop-session.sh)";
        }
        ASSERT_TRUE(reader.isWatching());
    }

    FakeInput input;
    X11RawInputReader reader;
};

struct Seen {
    Kind kind;
    std::uint32_t detail;
    bool isModifier;
};

}

TEST_F(X11RawInputReaderTest, KeysArriveInOrderWithTheirKeycodeModifierFlagHeldModifiersAndStamps)
{
    std::vector<RawInputEvent> events;
    QObject::connect(&reader, &RawInputSource::rawInput, [&](const RawInputEvent& event) {
        if (event.isKey()) {
            events.push_back(event);
        }
    });
    const std::uint32_t rightAlt = input.keycode(QStringLiteral("RALT"));
    const std::uint32_t letterE = input.keycode(QStringLiteral("AD03"));
    ASSERT_EQ(reader.keycodeForKeyName(QStringLiteral("RALT")), rightAlt);
    EXPECT_FALSE(reader.keycodeForKeyName(QStringLiteral("NOPE")));

    input.key(QStringLiteral("RALT"), true);
    input.tap(QStringLiteral("AD03"));
    input.key(QStringLiteral("RALT"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() >= 4; }, 5000));
    QTest::qWait(100);

    ASSERT_EQ(events.size(), 4u);
    const Seen expected[] = {
        {Kind::keyPress, rightAlt, true},
        {Kind::keyPress, letterE, false},
        {Kind::keyRelease, letterE, false},
        {Kind::keyRelease, rightAlt, true},
    };
    for (std::size_t index = 0; index < events.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(events[index].kind, expected[index].kind);
        EXPECT_EQ(events[index].detail, expected[index].detail);
        EXPECT_EQ(events[index].isModifier, expected[index].isModifier);
        EXPECT_GT(events[index].serverTime, 0u);
        if (index > 0) {
            EXPECT_GE(events[index].stamp, events[index - 1].stamp);
        }
    }
    // Right Alt's bit, whichever the keymap gives it, is held for the letter only.
    EXPECT_EQ(events[0].modifiers, 0);
    EXPECT_NE(events[1].modifiers, 0);
    EXPECT_EQ(events[2].modifiers, events[1].modifiers);
    EXPECT_EQ(events[3].modifiers, 0);
}

TEST_F(X11RawInputReaderTest, EverySubscriberSeesTheSameClick)
{
    std::vector<Kind> first;
    std::vector<Kind> second;
    const auto buttonsInto = [](std::vector<Kind>& seen) {
        return [&seen](const RawInputEvent& event) {
            if (event.kind == Kind::buttonPress || event.kind == Kind::buttonRelease) {
                EXPECT_EQ(event.detail, 1u);
                seen.push_back(event.kind);
            }
        };
    };
    QObject::connect(&reader, &RawInputSource::rawInput, buttonsInto(first));
    QObject::connect(&reader, &RawInputSource::rawInput, buttonsInto(second));

    input.click(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.size() >= 2; }, 5000));

    const std::vector<Kind> click {Kind::buttonPress, Kind::buttonRelease};
    EXPECT_EQ(first, click);
    EXPECT_EQ(second, click);
}

TEST(X11RawInputReaderWithoutDisplayTest, WatchesNothingAndSaysSo)
{
    X11RawInputReader reader(QStringLiteral(":4242"));
    EXPECT_FALSE(reader.isWatching());
    EXPECT_FALSE(reader.keycodeForKeyName(QStringLiteral("RALT")));
}
