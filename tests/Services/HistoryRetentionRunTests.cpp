#include "Services/HistoryAudioStorageError.h"
#include "Services/HistoryServiceFixture.h"
#include "Support/AwaitTask.h"
#include "Support/ScopedUmask.h"
#include "Utilities/WorkerThread.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

QSet<QUuid> idsOf(const std::vector<HistoryItem>& items)
{
    QSet<QUuid> ids;
    for (const HistoryItem& item : items) {
        ids.insert(item.id);
    }
    return ids;
}

}

TEST_F(HistoryServiceTest, EachDictationChoiceRemovesTheRightEntriesWithTheirRecordings)
{
    struct Case {
        DictationRetention choice;
        int kept; // of the items below, newest first
    };
    // Ages in days of the stored items, newest first.
    const std::vector<int> ages = {0, 3, 10, 20, 60, 200, 500};
    const std::vector<Case> cases = {
        {DictationRetention::sevenDays, 2},  {DictationRetention::fourteenDays, 3}, {DictationRetention::thirtyDays, 4},
        {DictationRetention::ninetyDays, 5}, {DictationRetention::oneYear, 6},      {DictationRetention::always, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toRaw(c.choice).toStdString());
        const std::vector<HistoryItem> items = storeItemsWithRecordings(ages);
        auto history = makeService();
        removals.clear();

        history->setRetention(c.choice, RecordingRetention::withDictation);
        waitForFileJobs();

        const std::vector<HistoryItem> kept(items.begin(), items.begin() + c.kept);
        const std::vector<HistoryItem> expired(items.begin() + c.kept, items.end());
        EXPECT_EQ(idsOf(history->items()), idsOf(kept));
        EXPECT_EQ(idsOf(storedItems()), idsOf(kept));
        for (const HistoryItem& item : items) {
            EXPECT_EQ(exists(*item.audioFileURL), idsOf(kept).contains(item.id));
        }
        EXPECT_EQ(removedIds(removals),
                  expired.empty() ? std::vector<QSet<QUuid>> {} : std::vector<QSet<QUuid>> {idsOf(expired)});
        EXPECT_EQ(defaults.stringValue(dictationRetentionKey), toRaw(c.choice));
    }
}

TEST_F(HistoryServiceTest, KeepingANumberOfDictationsRemovesTheOldestAtOnceWhileTotalsStay)
{
    defaults.setValue(dictationRetentionKey, toRaw(DictationRetention::always));
    std::vector<HistoryItem> items;
    for (int index = 0; index < 150; ++index) {
        items.push_back(itemAt(now.addSecs(-60 * (index + 1))));
    }
    storeItems(items);
    auto history = makeService();
    const qint64 words = history->totalWordCount();

    history->setRetention(DictationRetention::last100, RecordingRetention::sevenDays);

    EXPECT_EQ(history->items().size(), 100u);
    EXPECT_EQ(removedIds(removals),
              (std::vector<QSet<QUuid>> {idsOf(std::vector<HistoryItem>(items.begin() + 100, items.end()))}));
    EXPECT_EQ(history->totalWordCount(), words);
    EXPECT_EQ(history->transcriptionCount(), 150);

    // Each new dictation then pushes out the oldest one.
    removals.clear();
    const QUuid added = history->addItem("newest", 1).value();
    EXPECT_EQ(history->items().size(), 100u);
    EXPECT_EQ(history->items().front().id, added);
    EXPECT_EQ(removedIds(removals), (std::vector<QSet<QUuid>> {{items[99].id}}));
    EXPECT_EQ(history->transcriptionCount(), 151);
}

TEST_F(HistoryServiceTest, EachRecordingChoiceRemovesOnlyRecordingsOldEnough)
{
    struct Case {
        RecordingRetention choice;
        int keptRecordings; // of the items below, newest first
    };
    const std::vector<int> ages = {0, 2, 10, 40};
    const std::vector<Case> cases = {
        {RecordingRetention::none, 0},       {RecordingRetention::oneDay, 1},        {RecordingRetention::sevenDays, 2},
        {RecordingRetention::thirtyDays, 3}, {RecordingRetention::withDictation, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toRaw(c.choice).toStdString());
        const std::vector<HistoryItem> items = storeItemsWithRecordings(ages);
        auto history = makeService();
        removals.clear();

        history->setRetention(DictationRetention::always, c.choice);
        waitForFileJobs();

        ASSERT_EQ(history->items().size(), items.size());
        for (std::size_t index = 0; index < items.size(); ++index) {
            const bool kept = static_cast<int>(index) < c.keptRecordings;
            EXPECT_EQ(history->items()[index].audioFileURL.has_value(), kept) << index;
            EXPECT_EQ(storedItems()[index].audioFileURL.has_value(), kept) << index;
            EXPECT_EQ(exists(*items[index].audioFileURL), kept) << index;
        }
        EXPECT_EQ(removals.count(), 0);
    }
}

TEST_F(HistoryServiceTest, RetentionRunsAgainWithTheSameChoicesAndEveryHour)
{
    defaults.setValue(dictationRetentionKey, toRaw(DictationRetention::sevenDays));
    const HistoryItem item = itemAt(now.addDays(-6));
    storeItems({item});
    auto history = makeService();
    ASSERT_EQ(history->items().size(), 1u);

    const auto* timer = history->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_EQ(timer->intervalAsDuration(), 1h);

    // An empty plan saves and announces nothing.
    QSignalSpy changes(history.get(), &HistoryService::itemsChanged);
    history->applyRetention(now);
    EXPECT_EQ(changes.count(), 0);

    now = now.addDays(2);
    history->setRetention(DictationRetention::sevenDays, RecordingRetention::sevenDays);
    EXPECT_TRUE(history->items().empty());
    EXPECT_EQ(removedIds(removals), (std::vector<QSet<QUuid>> {{item.id}}));
}

TEST_F(HistoryServiceTest, PreviewingAPlanChangesNothing)
{
    defaults.setValue(dictationRetentionKey, toRaw(DictationRetention::always));
    defaults.setValue(recordingRetentionKey, toRaw(RecordingRetention::withDictation));
    HistoryItem item = itemAt(now.addDays(-20));
    item.audioFileURL = fileAged("Recordings/recording-1.0.wav");
    storeItems({item});
    auto history = makeService();

    const HistoryRetentionPlan plan =
        history->retentionPlan(DictationRetention::fourteenDays, RecordingRetention::sevenDays, now);

    EXPECT_EQ(plan.expiredItems, QSet<QUuid> {item.id});
    EXPECT_EQ(history->items().size(), 1u);
    waitForFileJobs();
    EXPECT_TRUE(exists(*item.audioFileURL));
    EXPECT_EQ(history->dictationRetention(), DictationRetention::always);
}

TEST_F(HistoryServiceTest, OrphanedRecordingsAreSweptOnlyAfterAnHour)
{
    defaults.setValue(recordingRetentionKey, toRaw(RecordingRetention::withDictation));
    const QUrl referenced = fileAged("Recordings/recording-1.0.wav", 3h);
    HistoryItem item = itemAt(now.addSecs(-60));
    item.audioFileURL = referenced;
    storeItems({item});
    const QUrl young = fileAged("Recordings/recording-2.0.wav", 59min);
    const QUrl old = fileAged("Recordings/recording-3.0.wav", 1h);
    const QUrl oldCopy = fileAged("HistoryAudio/6BA7B810-9DAD-11D1-80B4-00C04FD430C8.m4a", 2h);
    const QUrl hidden = fileAged("HistoryAudio/.hidden.wav", 2h);
    const QUrl nested = fileAged("HistoryAudio/nested/file.wav", 2h);

    auto history = makeService();
    waitForFileJobs();

    EXPECT_TRUE(exists(referenced));
    EXPECT_TRUE(exists(young));
    EXPECT_FALSE(exists(old));
    EXPECT_FALSE(exists(oldCopy));
    EXPECT_TRUE(exists(hidden));
    EXPECT_TRUE(exists(nested));

    now = now.addSecs(60);
    history->applyRetention(now);
    waitForFileJobs();
    EXPECT_FALSE(exists(young));
    EXPECT_TRUE(exists(referenced));
}

TEST_F(HistoryServiceTest, TheRecordingOfAnEntryThatDoesNotReadIsSparedAcrossRestarts)
{
    defaults.setValue(recordingRetentionKey, toRaw(RecordingRetention::withDictation));
    const QUrl unread = fileAged("Recordings/recording-1.0.wav", 3h);
    const QUrl orphan = fileAged("Recordings/recording-2.0.wav", 3h);
    const Json::json badDate = {
        {"id", QUuid::createUuid()}, {"date", "yesterday"}, {"transcript", "kept aside"}, {"audioFileURL", unread}};
    QByteArray stored = HistoryItemList::write({itemAt(now.addSecs(-60))}).value();
    stored.insert(stored.size() - 1, "," + Json::dump(badDate));
    defaults.setValue(HistoryService::saveKey, stored);

    auto history = makeService();
    waitForFileJobs();
    EXPECT_TRUE(exists(unread));
    EXPECT_FALSE(exists(orphan)) << "the sweep still runs";

    // The next save drops the entry from the stored value; its copy set aside still names it.
    ASSERT_TRUE(history->addItem("a later dictation", 1, std::nullopt));
    history = makeService();
    waitForFileJobs();
    EXPECT_TRUE(exists(unread));
}

// A history that does not read at all may name any recording: the run that keeps it aside and the
// next start sweep nothing, which leaves the user a run to put it back; later starts sweep what its
// text does not name.
TEST_F(HistoryServiceTest, AHistoryThatDoesNotReadHoldsTheSweepForTwoStartsThenSparesWhatItNames)
{
    defaults.setValue(recordingRetentionKey, toRaw(RecordingRetention::withDictation));
    const QUrl named = fileAged("Recordings/recording-1.0.wav", 3h);
    const QUrl orphan = fileAged("Recordings/recording-2.0.wav", 3h);
    defaults.setValue(HistoryService::saveKey, "[{\"id\":\"7\",\"audioFileURL\":\"" + named.toEncoded() + "\"");

    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(start);
        auto history = makeService();
        waitForFileJobs();
        EXPECT_TRUE(exists(named));
        EXPECT_EQ(exists(orphan), start < 3);
        ASSERT_TRUE(history->addItem("a later dictation", 1, std::nullopt));
    }
}

TEST_F(HistoryServiceTest, ASettingsFileSetAsideSweepsNoRecordingAtThisStartOrTheNextOnly)
{
    const std::vector<HistoryItem> items = storeItemsWithRecordings({1, 1});
    defaults.synchronize();
    const QByteArray intact = folder.readFile("defaults.json");
    folder.writeFile("Cut/defaults.json", intact.left(intact.size() - 15));
    // Old enough for the sweep, were they not spared.
    now = now.addDays(1);

    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        DefaultsStore cut(folder.filePath("Cut/defaults.json"));
        HistoryService history(cut, folder.path(), [this] { return now; });
        waitForFileJobs();
        // The cut file's history is gone with it; a later start finds the earlier ones' dictations.
        EXPECT_EQ(history.items().size(), std::size_t(start - 1));
        for (const HistoryItem& item : items) {
            EXPECT_EQ(exists(*item.audioFileURL), start < 3);
        }
        ASSERT_TRUE(history.addItem("a later dictation", 1, std::nullopt));
    }
}

TEST_F(HistoryServiceTest, AHistoryStoredInAFormThisVersionCannotReadIsKeptAsideAndSparesTheRecordingsItNames)
{
    const std::vector<HistoryItem> items = storeItemsWithRecordings({1, 1});
    defaults.synchronize();
    const Json::json intact = Json::parse(folder.readFile("defaults.json")).value();
    const Json::json payload = intact["history_items"]["bytes"];
    // Old enough for the sweep, were they not spared.
    now = now.addDays(1);
    // As another version might store the list: under a tag, or with a payload, this one does not read.
    int round = 0;
    for (const Json::json& stored :
         {Json::json {{"compressedBytes", payload}}, Json::json {{"bytes", Json::json::array({payload})}}}) {
        SCOPED_TRACE(Json::dump(stored).toStdString());
        Json::json later = intact;
        later["history_items"] = stored;
        const QString relativePath = QStringLiteral("Later-%1/defaults.json").arg(++round);
        folder.writeFile(relativePath, Json::dump(later));
        const QString path = folder.filePath(relativePath);
        const QUrl unnamed = fileAged("Recordings/unnamed.wav", 1h);

        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(start);
            DefaultsStore store(path);
            HistoryService history(store, folder.path(), [this] { return now; });
            waitForFileJobs();
            for (const HistoryItem& item : items) {
                EXPECT_TRUE(exists(*item.audioFileURL));
            }
            EXPECT_EQ(exists(unnamed), start < 3) << "the sweep is held at the first two starts only";
            ASSERT_TRUE(history.addItem("a later dictation", 1, std::nullopt));
        }
        const DefaultsStore written(path);
        const QVariantList copies = written.value(HistoryService::unreadableItemsKey).toList();
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(Json::parse(copies.first().toByteArray()), stored) << "the list this version cannot read is kept";
    }
}

TEST_F(HistoryServiceTest, ATranscribedFileIsCopiedUnderANewUpperCaseName)
{
    auto history = makeService();
    folder.writeFile("Videos/talk.final.mp4", "video bytes");
    const QUrl source = QUrl::fromLocalFile(folder.filePath("Videos/talk.final.mp4"));

    const QUrl copy = awaitTask(history->storeAudioForHistory(source));

    const QFileInfo copied(copy.toLocalFile());
    EXPECT_EQ(copied.absolutePath(), history->historyAudioDirectory());
    EXPECT_TRUE(
        QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.mp4$").match(copied.fileName()).hasMatch())
        << copied.fileName().toStdString();
    EXPECT_EQ(folder.readFile("HistoryAudio/" + copied.fileName()), "video bytes");
    EXPECT_TRUE(exists(source));
    EXPECT_NE(awaitTask(history->storeAudioForHistory(source)), copy);

    EXPECT_THROW(awaitTask(history->storeAudioForHistory(QUrl::fromLocalFile(folder.filePath("Videos/missing.mp4")))),
                 HistoryAudioStorageError);
    EXPECT_THROW(awaitTask(history->storeAudioForHistory(QUrl("https://example.com/talk.mp4"))),
                 HistoryAudioStorageError);
    EXPECT_EQ(folder.entries("HistoryAudio").size(), 2);
}

// The copy holds the user's words as the history does: for the user only, whatever the picked
// file's modes and the session's umask.
TEST_F(HistoryServiceTest, ATranscribedFilesCopyIsTheUsersOnly)
{
    const ScopedUmask sessionMask(022);
    auto history = makeService();
    folder.writeFile("Videos/talk.mp4", "video bytes");
    ASSERT_EQ(::chmod(QFile::encodeName(folder.filePath("Videos/talk.mp4")).constData(), 0644), 0);

    const QUrl copy = awaitTask(history->storeAudioForHistory(QUrl::fromLocalFile(folder.filePath("Videos/talk.mp4"))));

    EXPECT_EQ(posixMode(history->historyAudioDirectory()), 0700u);
    EXPECT_EQ(posixMode(copy.toLocalFile()), 0600u);
}

// A long video must not hold up the window's thread while it is copied. A pipe stands in for
// the slow file: opening it for reading waits until something opens it for writing, and nothing
// does until the caller has its task back, so a copy made on the caller's thread would hold the
// call until the writer gave up waiting.
TEST_F(HistoryServiceTest, ATranscribedFileIsCopiedWhileTheCallerGoesOn)
{
    auto history = makeService();
    folder.writeFile("Videos/.keep", "");
    const QByteArray pipe = QFile::encodeName(folder.filePath("Videos/long.mp4"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    std::atomic<bool> callReturned = false;
    std::atomic<bool> returnedBeforeThePipeOpened = false;
    std::jthread writer([&] {
        const QDeadlineTimer returning(2000);
        while (!callReturned && !returning.hasExpired()) {
            QThread::msleep(1);
        }
        returnedBeforeThePipeOpened = callReturned.load();
        // The copy may let go of the pipe without reading it; writing after that must fail
        // with a broken pipe instead of ending the test. The signal is this thread's own.
        sigset_t brokenPipe;
        sigemptyset(&brokenPipe);
        sigaddset(&brokenPipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
        // Opens once the copy has the pipe open for reading.
        int descriptor = -1;
        const QDeadlineTimer opening(10000);
        while ((descriptor = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK)) < 0 && !opening.hasExpired()) {
            QThread::msleep(1);
        }
        if (descriptor >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(descriptor, "video bytes", 11);
            ::close(descriptor);
        }
    });

    QCoro::Task<QUrl> copying = history->storeAudioForHistory(QUrl::fromLocalFile(QFile::decodeName(pipe)));
    callReturned = true;
    // Whether a pipe copies whole is Qt's affair; the copy ends either way.
    EXPECT_TRUE(waitForTask(std::move(copying)).isDone);

    EXPECT_TRUE(returnedBeforeThePipeOpened);
}

// As the app quits, the event loop that would resume the copies' caller has stopped: the history
// attaches a copy made within the quit's wait to its entry itself, and removes one still under way.
TEST_F(HistoryServiceTest, AtQuitACopyMadeIsAttachedToItsEntryAndOneUnderWayIsRemoved)
{
    defaults.setValue(recordingRetentionKey, toRaw(RecordingRetention::withDictation));
    auto history = makeService();
    folder.writeFile("Videos/talk.mp4", "video bytes");
    const QByteArray pipe = QFile::encodeName(folder.filePath("Videos/long.mp4"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    const QUuid made = history->addItem("made in time", 1).value();
    const QUuid underWay = history->addItem("still copied", 1).value();

    QCoro::Task<QUrl> copying =
        history->storeAudioForHistory(QUrl::fromLocalFile(folder.filePath("Videos/talk.mp4")), made);
    // Nothing writes to the pipe, so its copy waits to open it until the quit has passed.
    QCoro::Task<QUrl> waiting = history->storeAudioForHistory(QUrl::fromLocalFile(QFile::decodeName(pipe)), underWay);
    // Until a worker has begun the copy, which the quit's wait would otherwise drop as not
    // started; without the event loop, which would attach the made copy itself.
    const auto isWritten = [&] {
        const QStringList copies = folder.entries("HistoryAudio");
        return std::any_of(copies.cbegin(), copies.cend(),
                           [&](const QString& name) { return folder.readFile("HistoryAudio/" + name) == "video bytes"; });
    };
    const QDeadlineTimer copied(10000);
    while (!isWritten() && !copied.hasExpired()) {
        QThread::msleep(1);
    }
    EXPECT_FALSE(WorkerThread::finish(500ms));
    history->finishAudioCopiesAtQuit();

    const std::vector<HistoryItem> items = storedItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].audioFileURL);
    ASSERT_TRUE(items[1].audioFileURL);
    EXPECT_EQ(folder.entries("HistoryAudio"), QStringList({items[1].audioFileURL->fileName()}));
    EXPECT_EQ(folder.readFile("HistoryAudio/" + items[1].audioFileURL->fileName()), "video bytes");

    // The pipe's copy, let go at last, finds its file gone and makes none.
    ::close(::open(pipe.constData(), O_WRONLY));
    EXPECT_TRUE(waitForTask(std::move(waiting)).failure);
    EXPECT_TRUE(waitForTask(std::move(copying)).isDone);
    EXPECT_EQ(folder.entries("HistoryAudio").size(), 1);
}
