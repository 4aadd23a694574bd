#include "Constants/BuildConfig.h"
#include "Models/HistoryItemList.h"
#include "Services/HistoryService.h"
#include "Support/HelperProcess.h"
#include "Support/PrivateHomeEnvironment.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Screens/TranscribeAudio/TranscribeAudioPageServices.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QtEndian>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace {

// A second and a half of a quiet recording, followed by a chunk of `tailBytes` that decoders pass
// over: quick to transcribe, long to copy. The tail is a hole in the file.
bool writeRecordingWithLongTail(const QString& path, quint32 tailBytes)
{
    QByteArray bytes = TranscribeAudioPageServices::wavRecording(1.5);
    bytes.append("junk");
    bytes.append(4, '\0');
    qToLittleEndian<quint32>(tailBytes, bytes.data() + bytes.size() - 4);
    qToLittleEndian<quint32>(quint32(bytes.size()) - 8 + tailBytes, bytes.data() + 4);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
        && file.resize(bytes.size() + tailBytes);
}

}

// A transcript finished as the session ends is kept, although its sound is still on its way into
// the history: the quit stops the event loop while a long file is copied there, and nothing that
// waits for the copy on the loop runs after that.
TEST(FileTranscriptionQuit, QuittingWhileTheHistoryCopiesTheFileKeepsTheTranscript)
{
    TemporaryFolder folder;
    const QString recording = folder.filePath("talk.wav");
    ASSERT_TRUE(writeRecordingWithLongTail(recording, 400'000'000));

    QProcessEnvironment environment = privateHomeEnvironment(folder);
    QDir().mkpath(folder.filePath("tmp"));
    environment.insert("TMPDIR", folder.filePath("tmp"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The job the quit cut short stays suspended once the event loop has stopped, so the leak
    // check at exit would report its frame.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");

    QProcess host;
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(QStringLiteral(TARVIK_FILE_TRANSCRIPTION_QUIT_HOST), {recording, "Kept through the quit."});
    ASSERT_TRUE(host.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            host.waitForReadyRead(20);
            return host.readAll().contains("copying") || host.state() == QProcess::NotRunning;
        },
        60000));
    ASSERT_EQ(host.state(), QProcess::Running);

    ::kill(pid_t(host.processId()), SIGTERM);
    EXPECT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
    stopProcess(host);

    const DefaultsStore stored(
        environment.value("XDG_CONFIG_HOME") + QLatin1Char('/')
        + AppEnvironment::dataFolderName(QString::fromLatin1(BuildConfig::appIdentifier)) + "/defaults.json");
    const std::optional<QByteArray> history = stored.dataValue(QString::fromLatin1(HistoryService::saveKey));
    ASSERT_TRUE(history) << "no history stored";
    const std::optional<HistoryItemList::Reading> reading = HistoryItemList::read(*history);
    ASSERT_TRUE(reading);
    ASSERT_EQ(reading->items.size(), 1u);
    EXPECT_EQ(reading->items.front().transcript, QStringLiteral("Kept through the quit."));
}
