#include "Services/PrivateUserData.h"
#include "Support/ScopedUmask.h"
#include "Support/TemporaryFolder.h"

#include <QFile>
#include <gtest/gtest.h>

// An earlier install's folder, made under a umask that lets others read, becomes the user's only,
// down to its deepest file; a link in it, and what it points to, stays as it was.
TEST(PrivateUserData, AnEarlierInstallsTreeBecomesTheUsersOnly)
{
    const ScopedUmask sessionMask(022);
    TemporaryFolder folder;
    folder.writeFile("Recordings/recording-1.wav", "voice");
    folder.writeFile("Recordings/Older/recording-0.wav", "voice");
    folder.writeFile("Elsewhere/notes.txt", "not Tarvik's");
    ASSERT_TRUE(QFile::link(folder.filePath("Elsewhere/notes.txt"), folder.filePath("Recordings/link.txt")));
    ASSERT_TRUE(QFile::link(folder.filePath("Elsewhere"), folder.filePath("Recordings/Linked")));
    ASSERT_EQ(posixMode(folder.filePath("Recordings/Older/recording-0.wav")), 0644u);

    PrivateUserData::makePrivateTree(folder.filePath("Recordings"));
    PrivateUserData::makePrivateTree(folder.filePath("Missing"));

    for (const char* path : {"Recordings", "Recordings/Older"}) {
        EXPECT_EQ(posixMode(folder.filePath(path)), 0700u) << path;
    }
    for (const char* path : {"Recordings/recording-1.wav", "Recordings/Older/recording-0.wav"}) {
        EXPECT_EQ(posixMode(folder.filePath(path)), 0600u) << path;
    }
    EXPECT_EQ(posixMode(folder.filePath("Elsewhere")), 0755u);
    EXPECT_EQ(posixMode(folder.filePath("Elsewhere/notes.txt")), 0644u);
    EXPECT_FALSE(folder.exists("Missing"));
}
