#include "Services/Transcription/TranscriptionFileCopy.h"
#include "Services/Transcription/TranscriptionFileCopyError.h"
#include "Support/TemporaryFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QRegularExpression
    upperCaseUuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));

TranscriptionFileCopyError::Stage failedStage(const QString& source, const QString& root)
{
    try {
        TranscriptionFileCopy::prepare(source, root)->fill();
    } catch (const TranscriptionFileCopyError& error) {
        EXPECT_FALSE(error.description().isEmpty());
        return error.stage();
    }
    ADD_FAILURE() << "copied " << source.toStdString();
    return TranscriptionFileCopyError::Stage::copying;
}

}

// Other users can read the shared temporary folder, never the copy: it sits alone in a private
// folder, under a fresh upper-case UUID that keeps the extension when there is one.
TEST(TranscriptionFileCopy, CopiesPrivatelyUnderAFreshNameAndLeavesNothingOnceGone)
{
    TemporaryFolder folder;
    const QByteArray content = QByteArray("RIFF") + QByteArray(3 << 20, 'x');
    folder.writeFile("picked/Meeting notes.m4a", content);
    folder.writeFile("picked/recording", "sound");
    QDir().mkpath(folder.filePath("tmp"));

    for (const auto& [source, extension] : {std::pair {QStringLiteral("Meeting notes.m4a"), QStringLiteral("m4a")},
                                            std::pair {QStringLiteral("recording"), QString()}}) {
        SCOPED_TRACE(source.toStdString());
        QString path;
        {
            const std::shared_ptr<TranscriptionFileCopy> copy =
                TranscriptionFileCopy::prepare(folder.filePath("picked/" + source), folder.filePath("tmp"));
            copy->fill();
            path = copy->path();
            const QFileInfo info(path);
            EXPECT_EQ(info.suffix(), extension);
            EXPECT_TRUE(upperCaseUuid.match(info.completeBaseName()).hasMatch()) << path.toStdString();
            EXPECT_EQ(info.dir().path().section('/', 0, -2), folder.filePath("tmp"));
            EXPECT_EQ(posixMode(info.dir().path()), 0700u);
            EXPECT_EQ(posixMode(path), 0600u);
            QFile copied(path);
            ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
            EXPECT_EQ(copied.readAll(), folder.readFile("picked/" + source));
        }
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_TRUE(folder.entries("tmp").isEmpty());
        EXPECT_TRUE(folder.exists("picked/" + source));
    }
}

// What could not be opened and what could not be copied are told apart; neither leaves anything.
TEST(TranscriptionFileCopy, AFailedCopyNamesItsStageAndLeavesNothing)
{
    TemporaryFolder folder;
    folder.writeFile("picked/talk.wav", "sound");
    QDir().mkpath(folder.filePath("picked/folder.wav"));
    QDir().mkpath(folder.filePath("tmp"));

    using Stage = TranscriptionFileCopyError::Stage;
    EXPECT_EQ(failedStage(folder.filePath("picked/gone.wav"), folder.filePath("tmp")), Stage::opening);
    EXPECT_EQ(failedStage(folder.filePath("picked/folder.wav"), folder.filePath("tmp")), Stage::opening);
    EXPECT_EQ(failedStage(folder.filePath("picked/talk.wav"), folder.filePath("missing/tmp")), Stage::copying);
    // Opens, then fails on the first read, after the copy was begun.
    EXPECT_EQ(failedStage(QStringLiteral("/proc/self/mem"), folder.filePath("tmp")), Stage::copying);
    EXPECT_TRUE(folder.entries("tmp").isEmpty());
}

// A quit removes the copy while a worker may still write it; the worker then fails rather than
// make the file again.
TEST(TranscriptionFileCopy, ARemovedCopyIsGoneAndCannotBeFilledAgain)
{
    TemporaryFolder folder;
    folder.writeFile("picked/talk.wav", "sound");
    QDir().mkpath(folder.filePath("tmp"));

    const std::shared_ptr<TranscriptionFileCopy> copy =
        TranscriptionFileCopy::prepare(folder.filePath("picked/talk.wav"), folder.filePath("tmp"));
    EXPECT_EQ(folder.entries("tmp").size(), 1);
    copy->remove();
    EXPECT_TRUE(folder.entries("tmp").isEmpty());
    EXPECT_THROW(copy->fill(), TranscriptionFileCopyError);
    EXPECT_TRUE(folder.entries("tmp").isEmpty());
}

// What a run that crashed left goes at the next start; a copy in use, by this run or another
// Tarvik of the same user, one begun after the start, and whatever only looks like a copy stay.
TEST(TranscriptionFileCopy, OnlyLeftoversOfEndedRunsAreRemoved)
{
    TemporaryFolder folder;
    folder.writeFile("picked/talk.wav", "sound");
    folder.writeFile("tmp/tarvik-transcription-Crash1/6BA7B810-9DAD-11D1-80B4-00C04FD430C8.wav", "sound");
    folder.writeFile("tmp/tarvik-transcription-Crash2/.partial", "sound");
    folder.writeFile("kept/tarvik-transcription-Elsewhere/keep.wav", "sound");
    folder.writeFile("tmp/tarvik-transcription-File", "not a folder");
    ASSERT_TRUE(QFile::link(folder.filePath("kept/tarvik-transcription-Elsewhere"),
                            folder.filePath("tmp/tarvik-transcription-Link")));
    const std::shared_ptr<TranscriptionFileCopy> inUse =
        TranscriptionFileCopy::prepare(folder.filePath("picked/talk.wav"), folder.filePath("tmp"));
    const QString inUseFolder = QFileInfo(inUse->path()).dir().dirName();
    const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(60);

    TranscriptionFileCopy::removeLeftovers(folder.filePath("tmp"), started);

    QStringList expected {QStringLiteral("tarvik-transcription-File"), QStringLiteral("tarvik-transcription-Link"),
                          inUseFolder};
    expected.sort();
    QStringList left = folder.entries("tmp");
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(folder.exists("kept/tarvik-transcription-Elsewhere/keep.wav"));

    inUse->remove();
    folder.writeFile("tmp/tarvik-transcription-Begun/talk.wav", "sound");
    TranscriptionFileCopy::removeLeftovers(folder.filePath("tmp"), QDateTime::currentDateTimeUtc().addSecs(-60));
    EXPECT_TRUE(folder.exists("tmp/tarvik-transcription-Begun/talk.wav")) << "begun after the start";
}
