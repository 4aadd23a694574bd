#include "Models/HistoryStatsEntryList.h"
#include "Services/HistoryServiceFixture.h"

namespace {

std::vector<HistoryStatsEntry> entriesOf(const std::vector<HistoryItem>& items)
{
    std::vector<HistoryStatsEntry> entries;
    for (const HistoryItem& item : items) {
        entries.push_back({item.id, item.date, static_cast<int>(item.transcript.split(' ').size()), item.duration});
    }
    return entries;
}

}

TEST_F(HistoryServiceTest, StatisticsAreRebuiltFromTheItemsOnlyWhenThereAreNoneToRead)
{
    std::vector<HistoryItem> items;
    for (int index = 0; index < 5; ++index) {
        items.push_back(itemAt(now.addSecs(-60 * (index + 1)), QStringLiteral("item %1 words").arg(index)));
    }
    const QByteArray missingWordCount = R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","date":1,"duration":2}])";
    struct Case {
        const char* what;
        std::optional<QByteArray> stats;
        bool withItems;
        std::vector<HistoryStatsEntry> expected;
    };
    const std::vector<Case> cases = {
        {"one entry missing a member, with items", missingWordCount, true, entriesOf(items)},
        {"one entry missing a member, no items", missingWordCount, false, {}},
        {"an empty array, with items", QByteArray("[]"), true, entriesOf(items)},
        {"none stored, with items", std::nullopt, true, entriesOf(items)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        defaults.setValue(HistoryService::statsSaveKey, c.stats ? QVariant(*c.stats) : QVariant());
        defaults.setValue(HistoryService::saveKey,
                          c.withItems ? QVariant(HistoryItemList::write(items).value()) : QVariant());

        auto history = makeService();

        EXPECT_EQ(history->statsEntries(), c.expected);
        const auto stored = defaults.dataValue(HistoryService::statsSaveKey);
        if (!c.expected.empty()) {
            EXPECT_EQ(HistoryStatsEntryList::read(stored.value()), c.expected);
        } else {
            EXPECT_EQ(stored, c.stats);
        }
    }
    // The unreadable value was copied aside before the rebuild replaced it.
    EXPECT_EQ(defaults.value(HistoryService::unreadableStatsKey).toList(), QVariantList {missingWordCount});
}

TEST_F(HistoryServiceTest, StoredStatisticsLoadNewestFirstAndOutliveTheirItems)
{
    const HistoryStatsEntry older {QUuid::createUuid(), now.addDays(-400), 10, 4};
    const HistoryStatsEntry sameDateFirst {QUuid::createUuid(), now.addDays(-1), 3, 1.5};
    const HistoryStatsEntry sameDateSecond {QUuid::createUuid(), now.addDays(-1), 5, 2};
    const HistoryStatsEntry newest {QUuid::createUuid(), now.addSecs(-60), 7, 3};
    const QByteArray stored = HistoryStatsEntryList::write({older, sameDateFirst, newest, sameDateSecond}).value();
    defaults.setValue(HistoryService::statsSaveKey, stored);

    auto history = makeService();

    EXPECT_EQ(history->statsEntries(), (std::vector<HistoryStatsEntry> {newest, sameDateFirst, sameDateSecond, older}));
    // Without a stored history no rebuild runs and the sorted order waits for the next save.
    EXPECT_EQ(defaults.dataValue(HistoryService::statsSaveKey), stored);

    EXPECT_EQ(history->totalWordCount(), 25);
    EXPECT_EQ(history->transcriptionCount(), 4);
    EXPECT_EQ(history->transcriptionCount(sameDateFirst.date), 3);
    EXPECT_DOUBLE_EQ(history->totalDuration(sameDateFirst.date), 6.5);
    EXPECT_DOUBLE_EQ(history->totalDuration(now.addSecs(1)), 0);
    EXPECT_EQ(history->statsEntries(sameDateFirst.date),
              (std::vector<HistoryStatsEntry> {newest, sameDateFirst, sameDateSecond}));

    const QUuid id = history->addItem("one two three", 2.5).value();
    history->clearAll();
    history->setRetention(DictationRetention::sevenDays, RecordingRetention::none);
    EXPECT_EQ(history->statsEntries().front(), (HistoryStatsEntry {id, now, 3, 2.5}));
    EXPECT_EQ(history->totalWordCount(), 28);
    EXPECT_EQ(history->transcriptionCount(), 5);
}
