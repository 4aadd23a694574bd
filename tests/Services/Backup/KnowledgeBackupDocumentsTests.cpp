#include "Services/Backup/KnowledgeBackupDocuments.h"
#include "Services/DictionaryService.h"
#include "Services/Knowledge/KnowledgeFileEncoding.h"

#include <gtest/gtest.h>

namespace {

KnowledgeBackup::Contents sample()
{
    KnowledgeBackup::Contents contents;
    contents.notes.entries.push_back(
        KnowledgeEntry::make(QUuid::createUuid(), KnowledgeKind::project, "Tarvik", "A dictation app.", {"the app"},
                             QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC), std::nullopt, std::nullopt, 2, {}));
    LearnedItem item;
    item.id = QUuid::createUuid();
    item.heard = "tar vik";
    item.written = "Tarvik";
    item.firstSeen = item.lastSeen = item.updatedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    contents.learning.items.push_back(item);
    contents.dictionary.push_back({QUuid::createUuid(), "kelmora", "Kelmora", true, false});
    return contents;
}

std::array<QByteArray, 3> bytes(const KnowledgeBackupDocuments::Files& files)
{
    return {files[0].bytes, files[1].bytes, files[2].bytes};
}

}

TEST(KnowledgeBackupDocuments, EachDocumentIsWrittenInItsStoresFormAndReadBack)
{
    const KnowledgeBackup::Contents contents = sample();
    const auto files = KnowledgeBackupDocuments::encode(contents);
    ASSERT_TRUE(files);

    EXPECT_EQ((*files)[0].name, "knowledge.json");
    EXPECT_EQ((*files)[0].bytes, KnowledgeFileEncoding::encode(contents.notes));
    EXPECT_EQ((*files)[2].bytes, DictionaryService::encode({contents.dictionary.front()}));

    const auto decoded = KnowledgeBackupDocuments::decode(bytes(*files));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->notes, contents.notes);
    EXPECT_EQ(decoded->learning, contents.learning);
    EXPECT_EQ(decoded->dictionary, contents.dictionary);
}

TEST(KnowledgeBackupDocuments, ANewerOrUnreadableDocumentGivesNothing)
{
    const auto files = KnowledgeBackupDocuments::encode(sample());
    ASSERT_TRUE(files);
    const std::vector<std::pair<std::size_t, QByteArray>> cases {
        {0, R"({"version": 2, "entries": []})"},
        {1, R"({"version": 9})"},
        {1, "not json"},
        {2, R"([{"id": "x"}])"},
        {2, "{}"},
    };
    for (const auto& [index, replacement] : cases) {
        std::array<QByteArray, 3> documents = bytes(*files);
        documents[index] = replacement;
        EXPECT_FALSE(KnowledgeBackupDocuments::decode(documents)) << replacement.toStdString();
    }
    // Missing lists are read as empty, as the stores read their own files.
    const auto lenient = KnowledgeBackupDocuments::decode({R"({"version": 1})", "{}", "[]"});
    ASSERT_TRUE(lenient);
    EXPECT_TRUE(lenient->notes.entries.empty());
}

TEST(KnowledgeBackupDocuments, TheDigestFollowsEveryByteAndWhereItBelongs)
{
    const auto files = KnowledgeBackupDocuments::encode(sample());
    ASSERT_TRUE(files);
    const QString digest = KnowledgeBackupDocuments::digest(*files);
    EXPECT_EQ(digest.size(), 64);
    EXPECT_EQ(KnowledgeBackupDocuments::digest(*files), digest);

    KnowledgeBackupDocuments::Files changed = *files;
    changed[2].bytes += ' ';
    EXPECT_NE(KnowledgeBackupDocuments::digest(changed), digest);

    // The same bytes moved from the end of one file to the start of the next.
    KnowledgeBackupDocuments::Files moved = *files;
    moved[0].bytes.chop(1);
    moved[1].bytes.prepend(files->at(0).bytes.right(1));
    EXPECT_NE(KnowledgeBackupDocuments::digest(moved), digest);
}
