#include "Controllers/WritingNoticePanel.h"
#include "Services/RawInputSource.h"
#include "Support/TemporaryFolder.h"
#include "Theme/Theme.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Overlays/OverlayWindow.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Raw input the test sends itself.
class FakeRawInput : public RawInputSource {
public:
    std::optional<std::uint32_t> keycodeForKeyName(const QString&) const override { return std::nullopt; }
    void setKeyPressWatch(KeyPressWatch) override { }

    void send(RawInputEvent::Kind kind, std::uint32_t detail, bool isModifier = false, bool hasNoSymbol = false)
    {
        RawInputEvent event;
        event.kind = kind;
        event.detail = detail;
        event.isModifier = isModifier;
        event.hasNoSymbol = hasNoSymbol;
        emit rawInput(event);
    }
};

class WritingNoticePanelTest : public testing::Test {
protected:
    void SetUp() override { Theme::install(&theme); }
    void TearDown() override { Theme::install(nullptr); }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    Theme theme {&defaults};
    FakeRawInput raw;
    WritingNoticePanel panel {&raw};
};

TEST_F(WritingNoticePanelTest, AnActionableNoticeIsCentredUnderTheRectangle340Wide)
{
    const QRectF field(200, 100, 300, 40);
    panel.show(WritingNotice::accessibilityNeeded(), field);
    ASSERT_TRUE(panel.isShown());
    OverlayWindow* window = panel.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->height() > 60; }, 5000));
    EXPECT_EQ(window->width(), 340);
    EXPECT_EQ(window->position(), QPoint(350 - 170, 100 + 23));
    EXPECT_FALSE(window->ignoresMouseEvents());
}

TEST_F(WritingNoticePanelTest, AKeyOrAClickElsewhereClosesTheNoticeButAModifierAKeyWithoutSymbolOrTheWheelDoesNot)
{
    panel.show(NoDraft {NoDraftReason(NoDraftReason::Case::noField), std::nullopt, QRectF(100, 100, 2, 18)});
    ASSERT_TRUE(panel.isShown());
    EXPECT_TRUE(panel.window()->ignoresMouseEvents());
    raw.send(RawInputEvent::Kind::keyPress, 50, true);
    // The key Tarvik taps while a modifier dictation key is down.
    raw.send(RawInputEvent::Kind::keyPress, 255, false, true);
    raw.send(RawInputEvent::Kind::buttonPress, 4);
    raw.send(RawInputEvent::Kind::buttonPress, 5);
    EXPECT_TRUE(panel.isShown());
    raw.send(RawInputEvent::Kind::keyPress, 38);
    EXPECT_FALSE(panel.isShown());
    EXPECT_FALSE(panel.window()->isVisible());

    panel.show(WritingNotice::accessibilityNeeded(), std::nullopt);
    ASSERT_TRUE(panel.isShown());
    raw.send(RawInputEvent::Kind::buttonPress, 3);
    EXPECT_FALSE(panel.isShown());
    // Nothing shown: nothing happens.
    panel.hide();
    EXPECT_FALSE(panel.isShown());
}

TEST_F(WritingNoticePanelTest, TheNotNowButtonClosesTheNoticeAndTheActionRunsFirst)
{
    int performed = 0;
    WritingNotice notice = WritingNotice::accessibilityNeeded();
    notice.perform = [&] { ++performed; };
    panel.show(notice, QRectF(100, 100, 2, 18));
    QQuickItem* action = panel.window()->card()->findChild<QQuickItem*>(QStringLiteral("action"));
    ASSERT_TRUE(action);
    QMetaObject::invokeMethod(action, "clicked");
    EXPECT_EQ(performed, 1);
    EXPECT_FALSE(panel.isShown());

    panel.show(notice, QRectF(100, 100, 2, 18));
    QQuickItem* notNow = panel.window()->card()->findChild<QQuickItem*>(QStringLiteral("notNow"));
    ASSERT_TRUE(notNow);
    QMetaObject::invokeMethod(notNow, "clicked");
    EXPECT_EQ(performed, 1);
    EXPECT_FALSE(panel.isShown());
}

}
