#include "Support/QmlSceneFixture.h"
#include "Views/Components/FakeSpeechDownloadSource.h"
#include "Views/Components/SpeechDownloadStatusModel.h"

#include <QQmlProperty>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SetupWidgetsTest : public QmlSceneFixture { };

// A toggle over a setting that a test can make refuse changes.
const char* const setupToggleScene = R"(
    import QtQuick
    import Tarvik
    Item {
        property bool setting: false
        property bool refuses: false
        property bool disabled: false
        property int writes: 0
        SetupToggle {
            width: 400
            title: "Learn from corrections"; detail: "Notes what you change after a dictation."
            isOn: parent.setting
            isDisabled: parent.disabled
            onToggled: on => {
                parent.writes += 1;
                if (!parent.refuses)
                    parent.setting = on;
            }
        }
    })";

}

TEST_F(SetupWidgetsTest, AToggleShowsTheSettingAfterAClickAndADisabledOneNeverWrites)
{
    load(setupToggleScene, QSize(420, 120));
    QQuickItem* control = item(QStringLiteral("setupToggleSwitch"));
    click(control);
    EXPECT_EQ(root->property("writes").toInt(), 1);
    EXPECT_TRUE(control->property("checked").toBool());

    // A setter that changes nothing leaves the switch showing the setting.
    root->setProperty("refuses", true);
    click(control);
    EXPECT_EQ(root->property("writes").toInt(), 2);
    EXPECT_TRUE(root->property("setting").toBool());
    EXPECT_TRUE(control->property("checked").toBool());
    // And it still follows the setting changed elsewhere.
    root->setProperty("setting", false);
    EXPECT_FALSE(control->property("checked").toBool());

    root->setProperty("disabled", true);
    click(control);
    EXPECT_EQ(root->property("writes").toInt(), 2);
    EXPECT_FALSE(control->property("checked").toBool());
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupWidgetsTest, AnOptionRunsItsActionOnEveryClickAndShowsABadgeOnlyWhenGiven)
{
    load(R"(
        import QtQuick
        import Tarvik
        Column {
            property int clicks: 0
            SetupOption {
                objectName: "chosen"; width: 400
                title: "Balanced"; detail: "Reads the field you write in."; badge: "Recommended"
                isSelected: true
                onClicked: parent.clicks += 1
            }
            SetupOption { objectName: "plain"; width: 400; title: "Minimal"; detail: "Reads nothing." }
        })",
         QSize(420, 200));
    click(item(QStringLiteral("chosen")));
    click(item(QStringLiteral("chosen")));
    EXPECT_EQ(root->property("clicks").toInt(), 2);
    const QList<QQuickItem*> badges = root->findChildren<QQuickItem*>(QStringLiteral("setupOptionBadge"));
    ASSERT_EQ(badges.size(), 2);
    EXPECT_NE(badges[0]->isVisible(), badges[1]->isVisible());
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupWidgetsTest, APageScrollsUnlessToldNotToAndANoteHasItsDefaultSymbol)
{
    load(R"(
        import QtQuick
        import Tarvik
        Row {
            SetupPage { objectName: "scrolling"; width: 300; height: 200; title: "Keys"; subtitle: "Hold to talk." }
            SetupPage { objectName: "still"; width: 300; height: 200; title: "Model"; subtitle: "Pick one."; scrolls: false }
            SetupNote { text: "You can change this later." }
        })",
         QSize(760, 200));
    const auto scroller = [this](const char* page) {
        return item(QString::fromLatin1(page))->findChild<QQuickItem*>(QStringLiteral("setupPageScroller"));
    };
    EXPECT_TRUE(scroller("scrolling")->property("interactive").toBool());
    EXPECT_FALSE(scroller("still")->property("interactive").toBool());
    EXPECT_EQ(item(QStringLiteral("setupNoteIcon"))->property("symbol").toString(), "info.circle");
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupWidgetsTest, ADownloadErrorIsShownAsLiteralTextWithARetry)
{
    FakeSpeechDownloadSource source;
    SpeechDownloadStatusModel status(source, {});
    const QString variant = QStringLiteral("openai_whisper-base");
    const QString failure = QStringLiteral("<img src=\"http://127.0.0.1:9/tracker.png\"> was refused");
    source.errors.insert(variant, failure);
    status.setVariant(variant);
    load(R"(
        import QtQuick
        import Tarvik
        Item {
            required property SpeechDownloadStatusModel status
            SpeechDownloadStatus { width: 200; status: parent.status }
        })",
         QSize(220, 160), {{QStringLiteral("status"), QVariant::fromValue(&status)}});
    QQuickItem* error = item(QStringLiteral("downloadError"));
    EXPECT_EQ(error->property("text").toString(), failure);
    EXPECT_EQ(error->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(item(QStringLiteral("downloadHeadline"))->property("text").toString(), "Speech model did not download");
    EXPECT_FALSE(item(QStringLiteral("downloadProgressBar"))->isVisible());

    click(item(QStringLiteral("downloadRetry")));
    EXPECT_EQ(source.retried, QStringList {variant});
    source.setState(variant, true, std::nullopt);
    EXPECT_TRUE(item(QStringLiteral("downloadProgressBar"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("downloadRetry"))->isVisible());
    EXPECT_EQ(warnings(), QStringList());
}
