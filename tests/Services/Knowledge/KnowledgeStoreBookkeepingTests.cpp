#include "KnowledgeStoreTestValues.h"
#include "Support/TemporaryFolder.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace KnowledgeStoreTestValues;

TEST(KnowledgeStoreBookkeeping, RemovingANoteReportsOnlyPeopleThatStoodAlone)
{
    KnowledgeEntry split = note(3, KnowledgeKind::person, "Anna at work", "Formal with Anna at work.");
    split.overrides = {uuid(1)};
    struct Case {
        const char* what;
        QUuid removed;
        std::vector<QUuid> reported;
        std::size_t notesLeft;
    };
    const std::vector<Case> cases = {
        {"a person", uuid(1), {uuid(1)}, 3},
        {"a project", uuid(2), {}, 3},
        {"a split person", uuid(3), {}, 3},
        {"no note", uuid(8), {}, 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        auto store = KnowledgeStoreTestValues::store({note(1, KnowledgeKind::person, "Anna Berg", "A colleague."),
                                                      note(2, KnowledgeKind::project, "Atlas", "Billing."), split,
                                                      note(4, KnowledgeKind::habit, "Coffee", "Drinks coffee.")});
        std::vector<QUuid> reported;
        int reports = 0;
        store->setPeopleRemoved([&](const std::vector<KnowledgeEntry>& people) {
            reports += 1;
            for (const KnowledgeEntry& person : people) {
                reported.push_back(person.id);
            }
        });
        QSignalSpy changes(store.get(), &KnowledgeStore::baseChanged);

        store->remove(test.removed);

        EXPECT_EQ(reported, test.reported);
        EXPECT_EQ(reports, test.reported.empty() ? 0 : 1);
        EXPECT_EQ(store->generation(), 1);
        EXPECT_EQ(store->base().entries.size(), test.notesLeft);
        EXPECT_EQ(store->index().entries(), store->base().entries);
        EXPECT_EQ(changes.count(), 1);
    }
}

TEST(KnowledgeStoreBookkeeping, RemovingWithoutAListenerOnlyRebuilds)
{
    auto store = KnowledgeStoreTestValues::store({note(1, KnowledgeKind::person, "Anna Berg", "A colleague.")});

    store->remove(uuid(1));
    store->remove(uuid(1));

    EXPECT_TRUE(store->index().entries().empty());
    EXPECT_EQ(store->generation(), 2);
}

TEST(KnowledgeStoreBookkeeping, ModifiedReadsTheFileDate)
{
    TemporaryFolder folder;
    const QString path = folder.filePath("memory.json");
    EXPECT_EQ(KnowledgeStore::modified(path), std::nullopt);

    folder.writeFile("memory.json", "{}");

    EXPECT_EQ(KnowledgeStore::modified(path), QFileInfo(path).lastModified());
}
