#pragma once

#include "Constants/AppSignals.h"
#include "Models/HistoryItemList.h"
#include "Services/HistoryService.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>

// A history over a temporary data folder and defaults store, on a clock the test moves.
class HistoryServiceTest : public testing::Test {
protected:
    ~HistoryServiceTest() override { waitForFileJobs(); }

    std::unique_ptr<HistoryService> makeService()
    {
        return std::make_unique<HistoryService>(defaults, folder.path(), [this] { return now; });
    }

    // Background removals run on the global pool; a test waits for them before looking.
    static void waitForFileJobs() { QThreadPool::globalInstance()->waitForDone(); }

    HistoryItem itemAt(const QDateTime& date, const QString& transcript = QStringLiteral("a dictation"))
    {
        HistoryItem item;
        item.id = QUuid::createUuid();
        item.date = date;
        item.transcript = transcript;
        item.duration = 2;
        return item;
    }

    void storeItems(const std::vector<HistoryItem>& items)
    {
        defaults.setValue(HistoryService::saveKey, HistoryItemList::write(items).value());
    }

    // Stores an item with a recording for each age in days (a minute older, so a day boundary is
    // passed), under the choices that keep everything, and gives the items back in order.
    std::vector<HistoryItem> storeItemsWithRecordings(const std::vector<int>& agesInDays)
    {
        defaults.setValue(dictationRetentionKey, toRaw(DictationRetention::always));
        defaults.setValue(recordingRetentionKey, toRaw(RecordingRetention::withDictation));
        std::vector<HistoryItem> items;
        for (std::size_t index = 0; index < agesInDays.size(); ++index) {
            HistoryItem item = itemAt(now.addDays(-agesInDays[index]).addSecs(-60));
            item.audioFileURL = fileAged(QStringLiteral("Recordings/recording-%1.wav").arg(index));
            items.push_back(item);
        }
        storeItems(items);
        return items;
    }

    std::vector<HistoryItem> storedItems() const
    {
        const auto data = defaults.dataValue(HistoryService::saveKey);
        return data ? HistoryItemList::read(*data).value().items : std::vector<HistoryItem> {};
    }

    // A file in the data folder (or anywhere under the temporary folder) last changed `age` ago.
    QUrl fileAged(const QString& relativePath, std::chrono::seconds age = std::chrono::seconds(0))
    {
        folder.writeFile(relativePath, "RIFF");
        QFile file(folder.filePath(relativePath));
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(now.addSecs(-age.count()), QFileDevice::FileModificationTime));
        return QUrl::fromLocalFile(folder.filePath(relativePath));
    }

    bool exists(const QUrl& url) const { return QFileInfo::exists(url.toLocalFile()); }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    QDateTime now = QDateTime(QDate(2026, 6, 10), QTime(12, 0), Qt::UTC);
    QSignalSpy removals {&AppSignals::shared(), &AppSignals::historyItemsRemoved};
};

// The ids carried by each `historyItemsRemoved` so far, in order.
inline std::vector<QSet<QUuid>> removedIds(const QSignalSpy& spy)
{
    std::vector<QSet<QUuid>> ids;
    for (const QList<QVariant>& arguments : spy) {
        ids.push_back(arguments.at(0).value<QSet<QUuid>>());
    }
    return ids;
}
