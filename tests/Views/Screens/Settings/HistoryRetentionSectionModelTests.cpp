#include "Views/Screens/Settings/HistoryRetentionSectionModel.h"

#include "Models/HistoryRetentionSummary.h"
#include "Services/HistoryService.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Dictations = DictationRetention;
using Recordings = RecordingRetention;

// A history kept for good, recordings with their dictations, and a clock the test moves to date
// each dictation it adds.
class HistoryRetentionSectionModelTest : public testing::Test {
protected:
    HistoryRetentionSectionModelTest() { history.setRetention(Dictations::always, Recordings::withDictation); }

    // A dictation made `days` before today, with a recording file or without.
    void addDictation(int days, bool withRecording)
    {
        clock = today.addDays(-days);
        std::optional<QUrl> recording;
        if (withRecording) {
            const QString name = QStringLiteral("recording-%1.wav").arg(++recordings);
            folder.writeFile(name, "RIFF");
            recording = QUrl::fromLocalFile(folder.filePath(name));
        }
        ASSERT_TRUE(history.addItem(QStringLiteral("Dictation %1").arg(days), 2.0, recording));
        clock = today;
    }
    std::optional<QString> stored(const char* key) const { return defaults.stringValue(QString::fromLatin1(key)); }

    const QDateTime today = QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());
    QDateTime clock = today;
    int recordings = 0;
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    HistoryService history {defaults, folder.filePath(QStringLiteral("History")), [this] { return clock; }};
    HistoryRetentionSectionModel section {history, [this] { return clock; }, QTimeZone::utc()};
};

}

TEST_F(HistoryRetentionSectionModelTest, AChangeThatWouldRemoveSomethingAsksFirstAndCountsWhatGoes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> dictations; // days old, with a recording
        Dictations dictationChoice;
        Recordings recordingChoice;
        const char* title;
    };
    const Case cases[] = {
        {"old dictations, some with recordings",
         {{10, true}, {20, true}, {30, false}, {1, true}},
         Dictations::sevenDays,
         Recordings::withDictation,
         "Remove 3 dictations and 2 recordings now?"},
        {"recordings alone", {{2, true}, {1, false}}, Dictations::always, Recordings::none, "Remove 1 recording now?"},
        {"one dictation without a recording",
         {{10, false}, {1, true}},
         Dictations::sevenDays,
         Recordings::withDictation,
         "Remove 1 dictation now?"},
    };
    for (const Case& example : cases) {
        history.clearAll();
        for (const auto& [days, withRecording] : example.dictations) {
            addDictation(days, withRecording);
        }
        section.change(example.dictationChoice, example.recordingChoice);
        EXPECT_TRUE(section.isConfirming()) << example.name;
        EXPECT_EQ(section.confirmationTitle(), QString::fromLatin1(example.title)) << example.name;
        EXPECT_EQ(history.dictationRetention(), Dictations::always) << example.name;
        EXPECT_EQ(history.recordingRetention(), Recordings::withDictation) << example.name;
        section.cancel();
    }
}

TEST_F(HistoryRetentionSectionModelTest, AChangeThatRemovesNothingIsStoredAtOnce)
{
    addDictation(10, true);
    history.setRetention(Dictations::thirtyDays, Recordings::withDictation);

    section.chooseDictations(
        section.dictationChoices().indexOf(QVariantMap {{"title", "90 days"}, {"isDivider", false}}));
    EXPECT_FALSE(section.isConfirming());
    EXPECT_EQ(history.dictationRetention(), Dictations::ninetyDays);
    EXPECT_EQ(stored(dictationRetentionKey), QStringLiteral("days90"));

    // Recordings kept as long as their dictation never go by themselves.
    history.setRetention(Dictations::ninetyDays, Recordings::thirtyDays);
    section.chooseRecordings(4);
    EXPECT_FALSE(section.isConfirming());
    EXPECT_EQ(history.recordingRetention(), Recordings::withDictation);
    EXPECT_EQ(stored(recordingRetentionKey), QStringLiteral("withDictation"));
    EXPECT_EQ(history.items().size(), 1u);
}

TEST_F(HistoryRetentionSectionModelTest, CancelLeavesTheChoicesAndTheHistoryAsTheyWere)
{
    addDictation(10, true);
    addDictation(1, false);
    const int dictationIndex = section.dictationIndex();
    const int recordingIndex = section.recordingIndex();

    section.chooseDictations(0);
    ASSERT_TRUE(section.isConfirming());
    EXPECT_EQ(section.dictationIndex(), dictationIndex) << "the picker shows the choice in force meanwhile";
    section.cancel();

    EXPECT_FALSE(section.isConfirming());
    EXPECT_EQ(section.pendingDescription(), QString());
    EXPECT_EQ(section.dictationIndex(), dictationIndex);
    EXPECT_EQ(section.recordingIndex(), recordingIndex);
    EXPECT_EQ(history.dictationRetention(), Dictations::always);
    EXPECT_EQ(history.items().size(), 2u);
}

TEST_F(HistoryRetentionSectionModelTest, RemoveStoresBothChoicesAndRemovesWhatFallsOutside)
{
    addDictation(10, false);
    addDictation(3, true);
    addDictation(0, true);
    section.change(Dictations::sevenDays, Recordings::oneDay);
    ASSERT_EQ(section.confirmationTitle(), QStringLiteral("Remove 1 dictation and 1 recording now?"));
    EXPECT_EQ(section.confirmationMessage(),
              HistoryRetentionSummary::text(Dictations::sevenDays, Recordings::oneDay)
                  + QStringLiteral(" What falls outside that is removed now and cannot be restored."));

    QSignalSpy changed(&section, &HistoryRetentionSectionModel::changed);
    section.confirm();

    EXPECT_FALSE(section.isConfirming());
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(stored(dictationRetentionKey), QStringLiteral("days7"));
    EXPECT_EQ(stored(recordingRetentionKey), QStringLiteral("days1"));
    ASSERT_EQ(history.items().size(), 2u);
    EXPECT_EQ(history.items()[1].audioFileURL, std::nullopt) << "the three-day-old recording went";
    EXPECT_TRUE(history.items()[0].audioFileURL.has_value());
    EXPECT_EQ(section.dictationIndex(), 0);
    EXPECT_EQ(section.recordingIndex(), 1);
}

TEST_F(HistoryRetentionSectionModelTest, TheMenusListTheChoicesInOrderWithDividersThatPickNothing)
{
    QStringList titles;
    for (const QVariant& entry : section.dictationChoices()) {
        titles << (entry.toMap().value("isDivider").toBool() ? QStringLiteral("—")
                                                             : entry.toMap().value("title").toString());
    }
    EXPECT_EQ(titles,
              (QStringList {"7 days", "14 days", "30 days", "90 days", "1 year", "—", "The last 100", "The last 500",
                            "The last 1,000", "—", "Until you delete them"}));
    titles.clear();
    for (const QVariant& entry : section.recordingChoices()) {
        titles << entry.toMap().value("title").toString();
    }
    EXPECT_EQ(titles, (QStringList {"Don't keep", "1 day", "7 days", "30 days", "As long as the dictation"}));

    addDictation(10, false);
    section.chooseDictations(5);
    EXPECT_FALSE(section.isConfirming());
    EXPECT_EQ(history.dictationRetention(), Dictations::always);
}
