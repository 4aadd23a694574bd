#include "Services/Backup/KnowledgeBackupTree.h"

#include <gtest/gtest.h>

using KnowledgeBackupTree::Entry;

namespace {

const QByteArray blobID = "45b983be36b73c0788dc9cbcb76cbb80fc7bb057";
const QByteArray treeID = "a41a752adcfc9bd55e0042a03286b9b622554c36";

// Records as git writes them with -z, each ended by a NUL byte.
QByteArray records(std::initializer_list<QByteArray> lines)
{
    QByteArray joined;
    for (const QByteArray& line : lines) {
        joined += line + '\0';
    }
    return joined;
}

}

TEST(KnowledgeBackupTree, ReadsAListingWhateverTheNamesHoldAndWritesItBack)
{
    const QByteArray kept =
        records({"100644 blob " + blobID + "\tREADME.md", "120000 blob " + blobID + "\tknowledge.json",
                 "040000 tree " + treeID + "\tname with\ttab and\nline"});
    const QByteArray listing = kept + records({"broken"});

    const std::vector<Entry> entries = KnowledgeBackupTree::parse(listing);

    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (Entry {"100644", "blob", blobID, "README.md"}));
    EXPECT_FALSE(entries[1].isPlainFile());
    EXPECT_EQ(entries[2].name, "name with\ttab and\nline");
    EXPECT_EQ(KnowledgeBackupTree::format(entries), kept);
}

TEST(KnowledgeBackupTree, PutsTheFilesInPlaceOfWhateverHadTheirNames)
{
    const std::vector<Entry> tip {
        {"100644", "blob", treeID, "README.md"},
        {"120000", "blob", treeID, "knowledge.json"},
        {"040000", "tree", treeID, "dictionary.json"},
    };
    const std::vector<Entry> files {{"", "", blobID, "knowledge.json"}, {"", "", blobID, "dictionary.json"}};

    EXPECT_EQ(KnowledgeBackupTree::replacing(tip, files),
              (std::vector<Entry> {
                  {"100644", "blob", treeID, "README.md"},
                  {"100644", "blob", blobID, "knowledge.json"},
                  {"100644", "blob", blobID, "dictionary.json"},
              }));
}

TEST(KnowledgeBackupTree, TheCommitDateIsTheCommittersNotTheMessages)
{
    const QByteArray commit = "tree " + treeID + "\nparent " + blobID
        + "\nauthor A <a@x> 1600000000 +0200\ncommitter Tarvik <tarvik@localhost> 1700000000 -0500\n\n"
          "committer Fake <f@x> 1 +0000\n";

    EXPECT_EQ(KnowledgeBackupTree::commitDate(commit), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    EXPECT_EQ(KnowledgeBackupTree::commitDate("tree " + treeID + "\n\ncommitter X <x> 5 +0000\n"), std::nullopt);
}
