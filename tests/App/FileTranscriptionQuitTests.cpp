#include "Constants/BuildConfig.h"
#include "Models/HistoryItemList.h"
#include "Services/HistoryService.h"
#include "Support/HelperProcess.h"
#include "Support/PrivateHomeEnvironment.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Screens/TranscribeAudio/TranscribeAudioPageServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QtEndian>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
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

// The session ends while a file is transcribed. The quit stops the event loop, so nothing of the
// job that waits on it runs after that: whatever step the job had reached, its copies either
// belong to an entry or are gone, and a transcript stored before the quit keeps its sound when
// the history's copy of it ended within the quit's wait.
TEST(FileTranscriptionQuit, AQuitAtAnyStepLeavesNoCopyThatNothingRefersTo)
{
    struct Case {
        const char* step;
        // The picked file: a recording with a tail of that many bytes, or a pipe nothing writes to,
        // whose copy never ends, so the quit leaves without waiting for it.
        std::optional<quint32> tailBytes;
        bool storesEntry;
    };
    for (const Case& quit : {Case {"copying-in", 400'000'000, false}, Case {"transcribing", 0, false},
                             Case {"storing", 400'000'000, true}, Case {"copying-in", std::nullopt, false}}) {
        SCOPED_TRACE(quit.step);
        SCOPED_TRACE(quit.tailBytes ? "a long recording" : "a pipe");
        TemporaryFolder folder;
        const QString recording = folder.filePath("talk.wav");
        if (quit.tailBytes) {
            ASSERT_TRUE(writeRecordingWithLongTail(recording, *quit.tailBytes));
        } else {
            ASSERT_EQ(::mkfifo(QFile::encodeName(recording).constData(), 0600), 0);
        }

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
        host.start(QStringLiteral(TARVIK_FILE_TRANSCRIPTION_QUIT_HOST),
                   {recording, "Kept through the quit.", quit.step});
        ASSERT_TRUE(host.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                host.waitForReadyRead(20);
                return host.readAll().contains(quit.step) || host.state() == QProcess::NotRunning;
            },
            60000));
        ASSERT_EQ(host.state(), QProcess::Running);

        ::kill(pid_t(host.processId()), SIGTERM);
        EXPECT_TRUE(host.waitForFinished(30000));
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(host.exitCode(), 0);
        stopProcess(host);

        EXPECT_EQ(QDir(folder.filePath("tmp")).entryList({"tarvik-transcription-*"}, QDir::AllEntries | QDir::Hidden),
                  QStringList())
            << "the job's own copy of the file is left";
        const DefaultsStore stored(environment.value("XDG_CONFIG_HOME") + QLatin1Char('/')
                                   + AppEnvironment::dataFolderName(QString::fromLatin1(BuildConfig::appIdentifier))
                                   + "/defaults.json");
        const std::optional<QByteArray> history = stored.dataValue(QString::fromLatin1(HistoryService::saveKey));
        const std::optional<HistoryItemList::Reading> reading =
            history ? HistoryItemList::read(*history) : std::optional(HistoryItemList::Reading {});
        ASSERT_TRUE(reading);
        const QDir historyAudio(AppEnvironment::dataDirectory(environment.value("XDG_DATA_HOME"),
                                                              QString::fromLatin1(BuildConfig::appIdentifier))
                                + "/HistoryAudio");
        const QStringList copies = historyAudio.entryList(QDir::Files | QDir::Hidden);
        if (!quit.storesEntry) {
            EXPECT_TRUE(reading->items.empty());
            EXPECT_EQ(copies, QStringList());
            continue;
        }
        ASSERT_EQ(reading->items.size(), 1u);
        const HistoryItem& item = reading->items.front();
        EXPECT_EQ(item.transcript, QStringLiteral("Kept through the quit."));
        ASSERT_TRUE(item.audioFileURL) << "the entry lost its recording";
        EXPECT_EQ(copies, QStringList({item.audioFileURL->fileName()}));
        EXPECT_EQ(QFileInfo(item.audioFileURL->toLocalFile()).size(), QFileInfo(recording).size());
    }
}
