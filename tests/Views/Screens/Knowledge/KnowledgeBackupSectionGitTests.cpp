#include "EnglishInUtc.h"
#include "Services/Backup/BackupStores.h"
#include "Services/Backup/FakeBackupClock.h"
#include "Services/Backup/GitRemote.h"
#include "Services/Backup/KnowledgeBackupService.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Screens/Knowledge/KnowledgeBackupSectionModel.h"
#include "Views/Screens/Knowledge/LiveKnowledgeBackupSource.h"

#include <QTest>
#include <gtest/gtest.h>

// The section over the app's backup service, sending to a bare repository on this computer.
TEST(KnowledgeBackupSectionGit, TurnedOnAndAllowedItBacksUpAndRestoresWhatItSent)
{
    EnglishInUtc english;
    TemporaryFolder folder;
    GitRemote remote {folder};
    FakeBackupClock clock;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    BackupStores stores {defaults};
    stores.dictionary.addEntry("tarvik", "Tarvik", true);
    KnowledgeBase base;
    base.entries.push_back(KnowledgeEntry::make(QUuid::createUuid(), KnowledgeKind::person, "Ada",
                                                "Prefers short replies.", {}, clock.now, std::nullopt, std::nullopt, 1,
                                                {}));
    stores.knowledge.replace(base);
    KnowledgeBackupGit::Options git;
    git.sshCommand = remote.sshCommand();
    KnowledgeBackupService service(defaults, folder.filePath("Backup"), stores.stores(), git, clock.clock());
    LiveKnowledgeBackupSource backup(service);
    KnowledgeBackupSectionModel section(backup, [&clock] { return clock.now.addSecs(120); });

    section.setEditingAddress(true);
    section.setAddress(remote.address());
    section.setEditingAddress(false);
    section.setOn(true);
    ASSERT_TRUE(section.asksConsent());
    section.allowBackup();
    EXPECT_TRUE(section.isOn());
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.status() == QLatin1String("backedUp"); }, 30000))
        << section.statusText().toStdString();
    EXPECT_EQ(section.statusText(), "Backed up 2 minutes ago.");
    EXPECT_EQ(remote.commitCount(), 1);

    stores.knowledge.replace(KnowledgeBase {});
    section.lookForBackup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section.asksToRestore(); }, 30000));
    EXPECT_EQ(section.restoreTitle(), "Restore from the backup made 2 minutes ago?");
    EXPECT_TRUE(section.restoreMessage().startsWith("The backup holds 1 note, 0 style guides, 0 corrections, "
                                                    "1 dictionary rule."));
    section.restore();
    EXPECT_EQ(stores.knowledge.base().entries, base.entries);
    EXPECT_FALSE(section.asksToRestore());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.isWorking(); }, 30000));
}
