#include "KnowledgeStoreFiles.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <functional>

using namespace KnowledgeStoreTestValues;
using Verdict = KnowledgeProbationCheck::Verdict;

namespace {

KnowledgeEntry onTrialWithWins(int number, qint64 wins = 0)
{
    KnowledgeEntry changed = note(number, KnowledgeKind::topic, "Atlas", "Billing, due in May.");
    changed.probation = KnowledgeProbation::starting(changed, daysBefore(2));
    changed.probation->text = QStringLiteral("Billing.");
    changed.probation->wins = wins;
    return changed;
}

}

TEST_F(KnowledgeStoreFiles, UsesAreCountedOncePerNoteAndSavedWhenAnyIsNamed)
{
    struct Case {
        const char* what;
        std::vector<QUuid> ids;
        qint64 usesOfFirst;
        bool saved;
    };
    const std::vector<Case> cases = {
        {"none", {}, 0, false},
        {"unknown notes", {uuid(9)}, 0, true},
        {"one note twice", {uuid(1), uuid(9), uuid(1)}, 1, true},
    };
    const KnowledgeEntry other = note(2, KnowledgeKind::topic, "Atlas", "Billing.");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        KnowledgeBase document;
        document.entries = {note(1, KnowledgeKind::person, "Anna", "A colleague."), other};
        writeDocument(document);
        const QDateTime written = QDateTime::currentDateTimeUtc().addSecs(-3600);
        setModified(knowledgeFile, written);
        auto store = makeStore();

        store->recordUse(test.ids, now);
        store->flush();

        const KnowledgeEntry first = store->base().entries.at(0);
        EXPECT_EQ(first.uses, test.usesOfFirst);
        EXPECT_EQ(first.lastUsed, test.usesOfFirst > 0 ? std::optional(now) : std::nullopt);
        EXPECT_EQ(store->base().entries.at(1), other);
        EXPECT_EQ(QFileInfo(folder.filePath(knowledgeFile)).lastModified() != written, test.saved);
        EXPECT_EQ(storedDocument(), store->base());
    }
}

TEST_F(KnowledgeStoreFiles, RunRecordsAreSavedWithoutTouchingTheNotes)
{
    KnowledgeBase document;
    document.entries = {note(1, KnowledgeKind::person, "Anna", "A colleague.")};
    writeDocument(document);
    auto store = makeStore();
    QSignalSpy changes(store.get(), &KnowledgeStore::baseChanged);

    store->recordFailure("The model did not answer.", now);
    store->recordMergeSweep(secondsBefore(60));
    store->flush();

    document.lastRun = now;
    document.lastSummary = QStringLiteral("The model did not answer.");
    document.lastMergeSweep = secondsBefore(60);
    EXPECT_EQ(store->base(), document);
    EXPECT_EQ(storedDocument(), document);
    EXPECT_EQ(store->generation(), 0);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(KnowledgeStoreFiles, ACheckAddsItsMarksAndSettlesItsVerdicts)
{
    KnowledgeBase document;
    KnowledgeEntry helpful = note(1, KnowledgeKind::habit, "Coffee", "Drinks coffee.");
    helpful.helped = 2;
    document.entries = {helpful, onTrialWithWins(2, 1), onTrialWithWins(3)};
    document.probationChecks = {secondsBefore(600)};
    writeDocument(document);
    auto store = makeStore();
    const KnowledgeCheck check {now, 6, 3.5, 4.0, 2, 1};

    store->recordCheck(check, {{uuid(1), 3}, {uuid(9), 4}}, {{uuid(1), 1}, {uuid(2), 2}},
                       {{uuid(2), Verdict::newer}, {uuid(3), Verdict::even}}, now);
    store->flush();

    const std::vector<KnowledgeEntry>& notes = store->base().entries;
    EXPECT_EQ(notes.at(0).helped, 5);
    EXPECT_EQ(notes.at(0).misled, 1);
    EXPECT_EQ(notes.at(1).misled, 2);
    EXPECT_FALSE(notes.at(1).probation.has_value());
    ASSERT_TRUE(notes.at(2).probation.has_value());
    EXPECT_EQ(notes.at(2).probation->lastCheck, now);
    EXPECT_EQ(store->base().lastCheck, check);
    EXPECT_EQ(store->base().probationChecks, document.probationChecks);
    EXPECT_EQ(storedDocument(), store->base());
}

TEST_F(KnowledgeStoreFiles, AProbationCheckIsCountedOnlyForANoteOnTrial)
{
    KnowledgeBase document;
    document.entries = {note(1, KnowledgeKind::topic, "Atlas", "Billing."), onTrialWithWins(2)};
    document.probationChecks = {secondsBefore(90000), secondsBefore(86400), secondsBefore(86399)};
    writeDocument(document);
    auto store = makeStore();

    EXPECT_FALSE(store->recordProbation(uuid(1), Verdict::newer, now));
    EXPECT_FALSE(store->recordProbation(uuid(9), Verdict::newer, now));
    EXPECT_EQ(store->base().probationChecks, document.probationChecks);

    EXPECT_FALSE(store->recordProbation(uuid(2), Verdict::newer, now));
    EXPECT_EQ(store->base().probationChecks, (std::vector {secondsBefore(86399), now}));
    EXPECT_TRUE(store->recordProbation(uuid(2), Verdict::newer, now.addSecs(60)));
    EXPECT_EQ(store->base().probationChecks, (std::vector {now, now.addSecs(60)}));
    EXPECT_FALSE(store->entry(uuid(2))->probation.has_value());
    store->flush();
    EXPECT_EQ(storedDocument(), store->base());
}

TEST_F(KnowledgeStoreFiles, TodaysProbationChecksAreCountedInTheStoresTimeZone)
{
    // An hour ahead of UTC: 00:30 there is still the evening before in UTC.
    const QTimeZone zone(3600);
    const QDateTime morning(QDate(2026, 3, 2), QTime(9, 0), zone);
    KnowledgeBase document;
    document.entries = {onTrialWithWins(1)};
    document.probationChecks = {
        QDateTime(QDate(2026, 3, 1), QTime(8, 30), zone), QDateTime(QDate(2026, 3, 1), QTime(20, 0), zone),
        QDateTime(QDate(2026, 3, 1), QTime(23, 59), zone), QDateTime(QDate(2026, 3, 2), QTime(0, 30), zone)};
    writeDocument(document);
    auto store = makeStore(zone);

    EXPECT_EQ(store->probationChecksToday(morning), 1);

    store->recordProbation(uuid(1), Verdict::even, morning);
    EXPECT_EQ(store->probationChecksToday(morning), 2);
    EXPECT_EQ(store->base().probationChecks,
              (std::vector {QDateTime(QDate(2026, 3, 1), QTime(20, 0), zone),
                            QDateTime(QDate(2026, 3, 1), QTime(23, 59), zone),
                            QDateTime(QDate(2026, 3, 2), QTime(0, 30), zone), morning}));
}

TEST_F(KnowledgeStoreFiles, ForgettingEverythingTakesTheMemoryFileAlong)
{
    struct Case {
        const char* what;
        std::function<void()> leaveMemory;
        bool memoryStays;
    };
    const std::vector<Case> cases = {
        {"no memory file", [] {}, false},
        {"a memory file left behind", [&] { writeMemory(memoryWith({legacyNote(3, "topic", "Budget")})); }, false},
        // A folder cannot be deleted as a file, whoever runs the test.
        {"a memory file that will not go", [&] { folder.writeFile(memoryFile + "/inside", "{}"); }, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        startOver();
        KnowledgeBase document;
        document.entries = {note(1, KnowledgeKind::person, "Anna", "A colleague."),
                            note(2, KnowledgeKind::topic, "Atlas", "Billing.")};
        document.lastCheck = KnowledgeCheck {now, 6, 3.5, 4.0, 2, 1};
        document.migratedLegacy = true;
        document.probationChecks = {now};
        writeDocument(document);
        auto store = makeStore();
        std::vector<QUuid> reported;
        store->setPeopleRemoved([&](const std::vector<KnowledgeEntry>& people) {
            for (const KnowledgeEntry& person : people) {
                reported.push_back(person.id);
            }
        });
        // Written after loading, as a failed migration write would leave it.
        test.leaveMemory();

        store->removeAll();
        store->flush();

        KnowledgeBase expected;
        expected.migratedLegacy = test.memoryStays;
        EXPECT_EQ(store->base(), expected);
        EXPECT_EQ(storedDocument(), expected);
        EXPECT_EQ(store->generation(), 1);
        EXPECT_TRUE(store->index().entries().empty());
        EXPECT_EQ(reported, std::vector {uuid(1)});
        EXPECT_EQ(folder.exists(memoryFile), test.memoryStays);
        EXPECT_EQ(folder.exists("Writing"), test.memoryStays);
        EXPECT_TRUE(makeStore()->base().entries.empty());
    }
}
