#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DebouncedJSONWriter.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr double delay = 0.2;

DebouncedJSONWriter::Maker counting(const QByteArray& bytes, int& calls)
{
    return [bytes, &calls]() -> std::optional<QByteArray> {
        ++calls;
        return bytes;
    };
}

}

TEST(DebouncedJSONWriter, BurstOfSchedulesWritesOnceWithTheLastValue)
{
    TemporaryFolder folder;
    DebouncedJSONWriter writer(folder.filePath("Learning/learning.json"), delay, "no.kelmora.tarvik.test", false);
    int first = 0, second = 0, third = 0;

    writer.schedule(counting("1", first));
    writer.schedule(counting("2", second));
    writer.schedule(counting("3", third));
    QTest::qWait(static_cast<int>(delay * 1000 / 2));
    EXPECT_FALSE(folder.exists("Learning/learning.json"));

    EXPECT_TRUE(QTest::qWaitFor([&] { return folder.exists("Learning/learning.json"); }, 5000));
    writer.flush(); // waits for the write on the queue to end
    EXPECT_EQ(folder.readFile("Learning/learning.json"), "3");
    EXPECT_EQ(first + second, 0);
    EXPECT_EQ(third, 1);
}

TEST(DebouncedJSONWriter, FlushWritesAtOnceAndTheTimerThenDoesNothing)
{
    TemporaryFolder folder;
    DebouncedJSONWriter writer(folder.filePath("suggestions.json"), delay, "no.kelmora.tarvik.test", true);
    int calls = 0;

    writer.flush(); // nothing pending
    EXPECT_FALSE(folder.exists("suggestions.json"));

    writer.schedule(counting("now", calls));
    writer.flush();
    EXPECT_EQ(folder.readFile("suggestions.json"), "now");
    EXPECT_EQ(posixMode(folder.filePath("suggestions.json")), 0600u);

    QTest::qWait(static_cast<int>(delay * 1000 * 2));
    EXPECT_EQ(calls, 1);
}

TEST(DebouncedJSONWriter, FlushWaitsForTheWriteTheTimerQueued)
{
    TemporaryFolder folder;
    DebouncedJSONWriter writer(folder.filePath("knowledge.json"), delay, "no.kelmora.tarvik.test", true);
    // Large enough that its write is still under way when the flush comes.
    const QByteArray large(32 * 1024 * 1024, 'x');
    int calls = 0;
    writer.schedule(counting(large, calls));
    while (calls == 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // until the timer has queued the write
    }

    writer.flush(); // as before quitting: the process may end the moment it returns
    EXPECT_EQ(folder.readFile("knowledge.json").size(), large.size());
}

TEST(DebouncedJSONWriter, MakerThatYieldsNothingIsAskedAgainOnFlush)
{
    TemporaryFolder folder;
    DebouncedJSONWriter writer(folder.filePath("samples.json"), delay, "no.kelmora.tarvik.test", true);
    int calls = 0;
    bool ready = false;
    writer.schedule([&]() -> std::optional<QByteArray> {
        ++calls;
        if (!ready) {
            return std::nullopt;
        }
        return QByteArray("ok");
    });

    writer.flush();
    EXPECT_FALSE(folder.exists("samples.json"));
    ready = true;
    writer.flush();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(folder.readFile("samples.json"), "ok");
}

TEST(DebouncedJSONWriter, FailedWriteIsLoggedWithTheFileNameAndKeepsNoMaker)
{
    TemporaryFolder folder;
    folder.writeFile("blocker", "x");
    DebouncedJSONWriter writer(folder.filePath("blocker/prompt-history.json"), delay, "no.kelmora.tarvik.test", false);
    int calls = 0;
    writer.schedule(counting("{}", calls));

    LogCapture log;
    writer.flush();
    writer.flush();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("Could not save prompt-history.json"));
}

TEST(DebouncedJSONWriter, TwoWritersWriteTheirOwnFilesIndependently)
{
    TemporaryFolder folder;
    DebouncedJSONWriter knowledge(folder.filePath("Knowledge/knowledge.json"), delay, "no.kelmora.tarvik.knowledge",
                                  true);
    DebouncedJSONWriter learning(folder.filePath("Learning/learning.json"), delay, "no.kelmora.tarvik.learning", false);
    int calls = 0;
    knowledge.schedule(counting("k", calls));
    learning.schedule(counting("l", calls));

    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return folder.exists("Knowledge/knowledge.json") && folder.exists("Learning/learning.json"); }, 5000));
    knowledge.flush();
    learning.flush();
    EXPECT_EQ(folder.readFile("Knowledge/knowledge.json"), "k");
    EXPECT_EQ(folder.readFile("Learning/learning.json"), "l");
}
