#include "KnowledgeStoreFiles.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

using namespace KnowledgeStoreTestValues;

namespace {

// What an earlier note becomes: typed, confirmed and changed when it was last updated.
KnowledgeEntry takenOver(int number, KnowledgeKind kind, const QString& subject, qint64 confirmations,
                         const QStringList& aliases = {})
{
    KnowledgeEvidence seen;
    seen.date = legacyUpdated;
    seen.source = KnowledgeSource::typed;
    return KnowledgeEntry::make(uuid(number), kind, subject, subject + " matters.", aliases, legacyCreated,
                                legacyUpdated, legacyUpdated, confirmations, {seen});
}

}

TEST_F(KnowledgeStoreFiles, WithNeitherFileNothingIsWrittenUntilTheFirstChange)
{
    auto store = makeStore();
    EXPECT_EQ(store->base(), KnowledgeBase());
    EXPECT_TRUE(store->canSave());
    store->flush();
    EXPECT_TRUE(folder.entries().isEmpty());

    store->recordFailure("The model did not answer.", now);
    store->flush();

    EXPECT_EQ(storedDocument(), store->base());
    EXPECT_EQ(posixMode(folder.filePath("Knowledge")) & 0777, 0700u);
    EXPECT_EQ(posixMode(folder.filePath(knowledgeFile)) & 0777, 0600u);
}

TEST_F(KnowledgeStoreFiles, AMemoryFileIsTakenOverWrittenAndDeleted)
{
    for (const bool besideAnotherFile : {false, true}) {
        SCOPED_TRACE(besideAnotherFile ? "beside another file" : "alone");
        startOver();
        Json::json missingText = legacyNote(5, "topic", "Budget");
        missingText.erase("text");
        Json::json memory = memoryWith({
            legacyNote(1, "person", "Anna Berg", 5),
            legacyNote(2, "habit", "Coffee"),
            legacyNote(3, "topic", "Atlas", 0),
            legacyNote(4, "mood", "Mondays"),
            missingText,
            legacyNote(6, "topic", "Broken", "five"),
            "not a note",
        });
        memory["lastRun"] = daysBefore(2);
        writeMemory(memory);
        if (besideAnotherFile) {
            folder.writeFile("Writing/suggestions.json", "{}");
        }

        auto store = makeStore();

        const std::vector<KnowledgeEntry> expected = {
            takenOver(1, KnowledgeKind::person, "Anna Berg", 5, {"Anna", "Berg"}),
            takenOver(2, KnowledgeKind::habit, "Coffee", 1),
            takenOver(3, KnowledgeKind::topic, "Atlas", 1),
        };
        EXPECT_EQ(store->base().entries, expected);
        EXPECT_TRUE(store->base().migratedLegacy);
        EXPECT_EQ(store->base().lastRun, daysBefore(2));
        EXPECT_EQ(store->base().lastSummary, std::nullopt);
        EXPECT_EQ(store->index().entries(), expected);
        ASSERT_TRUE(folder.exists(knowledgeFile));
        EXPECT_EQ(storedDocument(), store->base());
        EXPECT_FALSE(folder.exists(memoryFile));
        EXPECT_EQ(folder.exists("Writing"), besideAnotherFile);
    }
}

TEST_F(KnowledgeStoreFiles, TakingOverKeepsWhatTheDocumentAlreadyHas)
{
    struct Case {
        const char* what;
        std::optional<QDateTime> documentRun;
        std::optional<QString> documentSummary;
        std::optional<QDateTime> memoryRun;
        std::optional<QString> memorySummary;
        std::optional<QDateTime> expectedRun;
        std::optional<QString> expectedSummary;
    };
    const std::vector<Case> cases = {
        {"the document's run stays", daysBefore(1), "1 new note.", daysBefore(3), "2 new notes.", daysBefore(1),
         "1 new note."},
        {"both taken without a run", std::nullopt, "Old.", daysBefore(3), "2 new notes.", daysBefore(3),
         "2 new notes."},
        {"a run alone taken", std::nullopt, "Old.", daysBefore(3), std::nullopt, daysBefore(3), std::nullopt},
        {"a summary alone taken", std::nullopt, std::nullopt, std::nullopt, "2 new notes.", std::nullopt,
         "2 new notes."},
    };
    const KnowledgeEntry kept = note(1, KnowledgeKind::person, "Anna", "A colleague.");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        KnowledgeBase document;
        document.entries = {kept};
        document.lastRun = test.documentRun;
        document.lastSummary = test.documentSummary;
        writeDocument(document);
        Json::json memory = memoryWith({legacyNote(1, "person", "Anna Berg", 3), legacyNote(2, "topic", "Atlas")});
        if (test.memoryRun) {
            memory["lastRun"] = *test.memoryRun;
        }
        if (test.memorySummary) {
            memory["lastSummary"] = *test.memorySummary;
        }
        writeMemory(memory);

        auto store = makeStore();

        EXPECT_EQ(store->base().entries,
                  (std::vector<KnowledgeEntry> {kept, takenOver(2, KnowledgeKind::topic, "Atlas", 1)}));
        EXPECT_EQ(store->base().lastRun, test.expectedRun);
        EXPECT_EQ(store->base().lastSummary, test.expectedSummary);
    }
}

TEST_F(KnowledgeStoreFiles, AMemoryFileTakenOverBeforeIsMergedAgainOnlyWhenNewer)
{
    for (const bool newer : {false, true}) {
        SCOPED_TRACE(newer ? "newer" : "older");
        startOver();
        KnowledgeBase document;
        document.entries = {note(1, KnowledgeKind::topic, "Atlas", "Billing.")};
        document.migratedLegacy = true;
        writeDocument(document);
        writeMemory(memoryWith({legacyNote(2, "topic", "Budget")}));
        const QDateTime written = QDateTime::currentDateTimeUtc().addSecs(-3600);
        setModified(knowledgeFile, written);
        setModified(memoryFile, written.addSecs(newer ? 60 : -60));

        auto store = makeStore();

        const std::vector<QUuid> expected = newer ? std::vector {uuid(1), uuid(2)} : std::vector {uuid(1)};
        EXPECT_EQ(idsOf(store->base().entries), expected);
        EXPECT_EQ(idsOf(storedDocument().entries), expected);
        EXPECT_FALSE(folder.exists(memoryFile));
    }
}

TEST_F(KnowledgeStoreFiles, AFileItCannotReadOrANewerOneMakesTheRunReadOnly)
{
    const QByteArray newer = R"({"version":2,"entries":[]})";
    const QByteArray memory = Json::dump(memoryWith({legacyNote(1, "topic", "Atlas")}));
    for (const bool asFolder : {false, true}) {
        SCOPED_TRACE(asFolder ? "a folder in the file's place" : "a newer version");
        startOver();
        if (asFolder) {
            folder.writeFile(knowledgeFile + "/inside", "{}");
        } else {
            folder.writeFile(knowledgeFile, newer);
        }
        folder.writeFile(memoryFile, memory);

        auto store = makeStore();
        EXPECT_FALSE(store->canSave());
        EXPECT_TRUE(store->base().entries.empty());
        store->recordFailure("The model did not answer.", now);
        store->removeAll();
        store->flush();

        if (asFolder) {
            EXPECT_EQ(folder.entries(knowledgeFile), QStringList {"inside"});
        } else {
            EXPECT_EQ(folder.readFile(knowledgeFile), newer);
        }
        EXPECT_EQ(folder.readFile(memoryFile), memory);
        EXPECT_EQ(folder.entries("Knowledge").size(), 1);
    }
}

TEST_F(KnowledgeStoreFiles, AnUndecodableFileIsSetAsideAndTheMemoryFileTakenOver)
{
    for (const QByteArray& bytes : {QByteArray("not json"), QByteArray(), QByteArray(R"({"entries":7})")}) {
        SCOPED_TRACE(bytes.toStdString());
        startOver();
        folder.writeFile(knowledgeFile, bytes);
        writeMemory(memoryWith({legacyNote(1, "topic", "Atlas")}));

        auto store = makeStore();

        EXPECT_TRUE(store->canSave());
        const QStringList aside = setAside("Knowledge", "knowledge");
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(folder.readFile("Knowledge/" + aside.front()), bytes);
        EXPECT_EQ(idsOf(storedDocument().entries), std::vector {uuid(1)});
        EXPECT_FALSE(folder.exists(memoryFile));
    }
}

TEST_F(KnowledgeStoreFiles, AMemoryFileNotTakenOverLeavesTheDocumentAsItWas)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool setAside;
    };
    const std::vector<Case> cases = {
        {"not JSON", "not json", true},
        {"notes that are no list", R"({"notes":5})", true},
        {"a run that is no date", R"({"notes":[],"lastRun":"yesterday"})", true},
        {"a newer version", R"({"version":2,"notes":[]})", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        startOver();
        folder.writeFile(memoryFile, test.bytes);

        auto store = makeStore();

        EXPECT_EQ(store->base(), KnowledgeBase());
        EXPECT_FALSE(folder.exists(knowledgeFile));
        EXPECT_EQ(folder.exists(memoryFile), !test.setAside);
        EXPECT_EQ(setAside("Writing", "memory").size(), test.setAside ? 1 : 0);
    }
}

TEST_F(KnowledgeStoreFiles, NotesThatFadedWhileTheAppWasClosedAreDroppedAndSaved)
{
    KnowledgeBase document;
    KnowledgeEntry faded = note(1, KnowledgeKind::person, "Anna", "A colleague.");
    faded.confirmed = daysBefore(200);
    document.entries = {faded, note(2, KnowledgeKind::topic, "Atlas", "Billing.")};
    writeDocument(document);

    auto store = makeStore();
    store->flush();

    EXPECT_EQ(idsOf(store->base().entries), std::vector {uuid(2)});
    EXPECT_EQ(idsOf(storedDocument().entries), std::vector {uuid(2)});
}

TEST_F(KnowledgeStoreFiles, SavesInABurstAreWrittenOnceWithTheLastState)
{
    auto store = makeStore();
    QElapsedTimer sinceLastSave;
    for (int run = 1; run <= 3; ++run) {
        store->recordFailure(QStringLiteral("Failure %1.").arg(run), now);
        sinceLastSave.start();
        QTest::qWait(500);
        const bool written = folder.exists(knowledgeFile);
        // A stalled machine may let the delay pass; only a write inside it would be wrong.
        if (sinceLastSave.elapsed() < 950) {
            EXPECT_FALSE(written) << "after save " << run;
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return folder.exists(knowledgeFile); }, 10000));
    EXPECT_GE(sinceLastSave.elapsed(), 900);
    EXPECT_EQ(storedDocument().lastSummary, QString("Failure 3."));
    const QDateTime written = QFileInfo(folder.filePath(knowledgeFile)).lastModified();
    QTest::qWait(1300);
    EXPECT_EQ(QFileInfo(folder.filePath(knowledgeFile)).lastModified(), written);
}

TEST_F(KnowledgeStoreFiles, FlushWritesAChangeWithinTheDelay)
{
    auto store = makeStore();
    store->recordMergeSweep(now);

    store->flush();

    EXPECT_EQ(storedDocument().lastMergeSweep, now);
}
