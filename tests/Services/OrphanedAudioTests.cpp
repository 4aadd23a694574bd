#include "Services/OrphanedAudio.h"
#include "Support/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class OrphanedAudioTest : public testing::Test {
protected:
    // A file last modified the given number of minutes before `now`.
    QString fileAged(const QString& relativePath, int minutes)
    {
        folder.writeFile(relativePath, "RIFF");
        const QString path = folder.filePath(relativePath);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(now.addSecs(-60 * minutes), QFileDevice::FileModificationTime));
        return QDir::cleanPath(path);
    }

    TemporaryFolder folder;
    const QDateTime now = QDateTime::currentDateTimeUtc();
};

}

TEST_F(OrphanedAudioTest, NamesOnlyOldUnreferencedVisibleFiles)
{
    const QString orphan = fileAged("Recordings/recording-1.wav", 61);
    const QString atTheHour = fileAged("Recordings/recording-2.wav", 60);
    fileAged("Recordings/recording-3.wav", 59);
    const QString referenced = fileAged("Recordings/recording-4.wav", 600);
    fileAged("Recordings/.hidden.wav", 600);
    fileAged("Recordings/Chunks/old.wav", 600);
    const QString copied = fileAged("HistoryAudio/0F8E5C1A-2B3D-4E5F-8A9B-1C2D3E4F5A6B.m4a", 120);
    QFile::link(orphan, folder.filePath("Recordings/link.wav"));

    // The reference is spelled with redundant path parts and still protects its file.
    const QSet<QString> references {QDir::cleanPath(folder.filePath("Recordings/./sub/../recording-4.wav"))};
    ASSERT_TRUE(references.contains(referenced));

    const QStringList folders {folder.filePath("Recordings"), folder.filePath("HistoryAudio/"),
                               folder.filePath("Missing")};
    EXPECT_EQ(OrphanedAudio::files(folders, references, now), (QStringList {orphan, atTheHour, copied}));
}

TEST_F(OrphanedAudioTest, AFolderThatDoesNotExistGivesNothing)
{
    EXPECT_TRUE(OrphanedAudio::files({folder.filePath("nowhere")}, {}, now).isEmpty());
}
