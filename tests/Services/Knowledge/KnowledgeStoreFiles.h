#pragma once

#include "KnowledgeStoreTestValues.h"
#include "Services/Knowledge/KnowledgeFileEncoding.h"
#include "Support/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

inline const QDateTime legacyCreated = KnowledgeStoreTestValues::daysBefore(40);
inline const QDateTime legacyUpdated = KnowledgeStoreTestValues::daysBefore(10);

// A note of the earlier memory file, created 40 days ago and updated 10 days ago.
inline Json::json legacyNote(int number, const char* kind, const QString& subject,
                             const std::optional<Json::json>& support = std::nullopt)
{
    Json::json note {{"id", KnowledgeStoreTestValues::uuid(number)},
                     {"kind", kind},
                     {"subject", subject},
                     {"text", subject + " matters."},
                     {"created", legacyCreated},
                     {"updated", legacyUpdated}};
    if (support) {
        note["support"] = *support;
    }
    return note;
}

inline Json::json memoryWith(std::vector<Json::json> notes)
{
    return Json::json {{"notes", std::move(notes)}};
}

// Knowledge stores over "Knowledge/knowledge.json" and "Writing/memory.json" in a fresh folder.
class KnowledgeStoreFiles : public ::testing::Test {
protected:
    inline static const QString knowledgeFile = QStringLiteral("Knowledge/knowledge.json");
    inline static const QString memoryFile = QStringLiteral("Writing/memory.json");

    std::unique_ptr<KnowledgeStore> makeStore(const QTimeZone& zone = QTimeZone::utc()) const
    {
        return std::make_unique<KnowledgeStore>(folder.filePath(knowledgeFile), folder.filePath(memoryFile),
                                                KnowledgeStoreTestValues::now, zone,
                                                [] { return std::optional<QString>(); });
    }

    // Empties the folder, for the next case of a table.
    void startOver() const
    {
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
    }

    void writeDocument(const KnowledgeBase& document) const
    {
        folder.writeFile(knowledgeFile, KnowledgeFileEncoding::encode(document));
    }

    KnowledgeBase storedDocument() const { return Json::parse(folder.readFile(knowledgeFile))->get<KnowledgeBase>(); }

    void writeMemory(const Json::json& memory) const { folder.writeFile(memoryFile, Json::dump(memory)); }

    void setModified(const QString& relativePath, const QDateTime& date) const
    {
        QFile file(folder.filePath(relativePath));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
    }

    // The files a quarantine left in the folder, named after the file they came from.
    QStringList setAside(const QString& folderName, const QString& baseName) const
    {
        return folder.entries(folderName)
            .filter(QRegularExpression(QStringLiteral("^%1\\.unreadable-\\d+\\.json$").arg(baseName)));
    }

    TemporaryFolder folder;
};
