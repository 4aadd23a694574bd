#include "Services/HistoryService.h"
#include "Support/QmlSceneFixture.h"
#include "Views/Screens/Settings/HistoryRetentionSectionModel.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The History card over a history of one dictation ten days old, kept for good.
class HistoryRetentionSectionQmlTest : public QmlSceneFixture {
protected:
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        history.setRetention(DictationRetention::always, RecordingRetention::withDictation);
        clock = clock.addDays(-10);
        ASSERT_TRUE(history.addItem(QStringLiteral("An old dictation"), 2.0));
        clock = clock.addDays(10);
        load("import Tarvik\nHistoryRetentionSection { width: 600 }", QSize(640, 480),
             {{QStringLiteral("viewModel"), QVariant::fromValue(&section)}});
    }
    // As a pick from the menu: the box moves to the entry, then reports it.
    void pick(const QString& picker, int index)
    {
        item(picker)->setProperty("currentIndex", index);
        QMetaObject::invokeMethod(item(picker), "activated", Q_ARG(int, index));
    }
    bool isAsking() const
    {
        QQuickItem* cancel = anywhere(QStringLiteral("alertCancel"));
        return cancel && cancel->isVisible();
    }

    QDateTime clock = QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());
    HistoryService history {defaults, folder.filePath(QStringLiteral("History")), [this] { return clock; }};
    HistoryRetentionSectionModel section {history, [this] { return clock; }, QTimeZone::utc()};
};

}

TEST_F(HistoryRetentionSectionQmlTest, ThePickerReturnsToTheEarlierChoiceAfterCancel)
{
    const int always = item(QStringLiteral("dictationRetentionPicker"))->property("currentIndex").toInt();
    pick(QStringLiteral("dictationRetentionPicker"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isAsking(); }, 5000));
    EXPECT_EQ(item(QStringLiteral("dictationRetentionPicker"))->property("currentIndex").toInt(), always);

    click(anywhere(QStringLiteral("alertCancel")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isAsking(); }, 5000));
    EXPECT_EQ(item(QStringLiteral("dictationRetentionPicker"))->property("currentIndex").toInt(), always);
    EXPECT_EQ(history.dictationRetention(), DictationRetention::always);
    EXPECT_EQ(history.items().size(), 1u);
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(HistoryRetentionSectionQmlTest, RemoveAppliesTheChoiceAndAChoiceRemovingNothingAsksNothing)
{
    pick(QStringLiteral("recordingRetentionPicker"), 0);
    EXPECT_FALSE(isAsking()) << "no recording is stored";
    EXPECT_EQ(history.recordingRetention(), RecordingRetention::none);

    pick(QStringLiteral("dictationRetentionPicker"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isAsking(); }, 5000));
    click(anywhere(QStringLiteral("alertAction")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isAsking(); }, 5000));
    EXPECT_EQ(history.dictationRetention(), DictationRetention::sevenDays);
    EXPECT_TRUE(history.items().empty());
    EXPECT_EQ(item(QStringLiteral("dictationRetentionPicker"))->property("currentIndex").toInt(), 0);
    EXPECT_EQ(warnings(), QStringList());
}
