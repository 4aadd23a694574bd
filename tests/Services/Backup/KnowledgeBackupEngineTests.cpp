#include "BackupStores.h"
#include "FakeBackupClock.h"
#include "GitRemote.h"
#include "Services/AgentHarness/AgentHarnessProcessRunner.h"
#include "Services/Backup/KnowledgeBackupDocuments.h"
#include "Services/Backup/KnowledgeBackupError.h"
#include "Services/Backup/KnowledgeBackupService.h"
#include "Support/AwaitTask.h"
#include "Support/HelperProcess.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace {

QString sentence(KnowledgeBackupError::Case errorCase)
{
    return KnowledgeBackupError(errorCase).sentence();
}

KnowledgeEntry note(const QString& subject, const QString& text)
{
    return KnowledgeEntry::make(QUuid::createUuid(), KnowledgeKind::person, subject, text, {},
                                QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC), std::nullopt, std::nullopt, 1,
                                {});
}

class KnowledgeBackupEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stores.dictionary.addEntry("tarvik", "Tarvik", true);
        KnowledgeBase base;
        base.entries.push_back(note("Ada", "Prefers short replies."));
        stores.knowledge.replace(base);
    }

    std::unique_ptr<KnowledgeBackupService> makeService(KnowledgeBackupGit::Options options = {})
    {
        if (options.sshCommand == KnowledgeBackupGit::Options().sshCommand) {
            options.sshCommand = remote.sshCommand();
        }
        return std::make_unique<KnowledgeBackupService>(defaults, folder.filePath("Backup"), stores.stores(), options,
                                                        clock.clock());
    }

    void agreeTo(const QString& address)
    {
        service->setRemote(address);
        service->enable();
    }

    // Waits for every job queued so far; gives what a look for the newest backup then finds.
    std::optional<KnowledgeBackupService::Found> settle()
    {
        auto found = awaitTask(service->latestBackup(), 30s);
        EXPECT_FALSE(service->isWorking());
        return found;
    }

    std::optional<QByteArray> encoded(std::size_t index) const
    {
        const auto files = KnowledgeBackupDocuments::encode(stores.contents());
        return files ? std::optional((*files)[index].bytes) : std::nullopt;
    }

    TemporaryFolder folder;
    GitRemote remote {folder};
    FakeBackupClock clock;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    BackupStores stores {defaults};
    std::unique_ptr<KnowledgeBackupService> service = makeService();
};

}

TEST_F(KnowledgeBackupEngineTest, EnablingSendsTheThreeDocumentsAsOneCommit)
{
    agreeTo(remote.address());
    EXPECT_TRUE(service->settings().isAllowed());
    const auto found = settle();

    EXPECT_EQ(remote.commitCount(), 1);
    for (std::size_t index = 0; index < KnowledgeBackupDocuments::names.size(); ++index) {
        EXPECT_EQ(remote.file(KnowledgeBackupDocuments::names[index]), encoded(index));
    }
    EXPECT_EQ(remote.inRemote({"log", "-1", "--format=%an %ae|%cn|%ct", "main"}).trimmed(),
              "Tarvik tarvik@localhost|Tarvik|" + QByteArray::number(clock.now.toSecsSinceEpoch()));

    const KnowledgeBackupSettings& settings = service->settings();
    EXPECT_EQ(settings.lastBackup, clock.now);
    EXPECT_TRUE(settings.sentDigest);
    EXPECT_FALSE(settings.lastError);
    EXPECT_EQ(KnowledgeBackupSettings::load(defaults), settings);
    EXPECT_EQ(posixMode(folder.filePath("Backup")) & 0777, 0700u);

    ASSERT_TRUE(found);
    EXPECT_EQ(found->date, clock.now);
    EXPECT_EQ(found->contents.notes, stores.knowledge.base());
    EXPECT_EQ(found->contents.learning, stores.learning.state());
    EXPECT_EQ(found->contents.dictionary, stores.contents().dictionary);
}

TEST_F(KnowledgeBackupEngineTest, AChangeIsSentAMinuteAfterTheLastOneAndNothingUnchangedIsSent)
{
    service->start();
    agreeTo(remote.address());
    settle();
    ASSERT_EQ(remote.commitCount(), 1);

    stores.dictionary.addEntry("kelmora", "Kelmora", true);
    clock.advance(30s);
    stores.dictionary.addEntry("norrland", "Norrland", false);
    clock.advance(59s);
    settle();
    EXPECT_EQ(remote.commitCount(), 1);

    clock.advance(1s);
    settle();
    EXPECT_EQ(remote.commitCount(), 2);
    EXPECT_EQ(remote.file("dictionary.json"), encoded(2));
    EXPECT_EQ(service->settings().lastBackup, clock.now);

    service->backUpNow();
    clock.advance(10min);
    settle();
    EXPECT_EQ(remote.commitCount(), 2);

    // Paused by a new address, the backup sends nothing.
    service->setRemote(remote.address() + "/");
    stores.dictionary.addEntry("paused", "Paused", true);
    clock.advance(10min);
    service->backUpNow();
    settle();
    EXPECT_EQ(remote.commitCount(), 2);
}

TEST_F(KnowledgeBackupEngineTest, ACommitFromAnotherDeviceIsBuiltUponWithItsFilesKept)
{
    remote.pushFromAnotherClone("echo 'my own notes' > README.md && mkdir -p Old && echo 1 > Old/kept.txt");
    agreeTo(remote.address());
    settle();
    const QByteArray other = remote.inRemote({"rev-parse", "main~1"});

    // The branch moves on between the backup's fetch and its push: it fetches and tries again.
    folder.writeFile("interfere",
                     "cd '" + folder.filePath("other").toUtf8()
                         + "' && env -i PATH=\"$PATH\" HOME=/nonexistent sh -c 'git pull -q --ff-only "
                           "origin main && git -c user.name=O -c user.email=o@x commit -q --allow-empty "
                           "-m Meanwhile && git push -q origin HEAD:main'\n");
    stores.dictionary.addEntry("kelmora", "Kelmora", true);
    service->backUpNow();
    settle();

    EXPECT_TRUE(folder.exists("interfered"));
    EXPECT_EQ(remote.commitCount(), 4);
    EXPECT_EQ(remote.inRemote({"log", "-1", "--format=%s", "main~1"}).trimmed(), "Meanwhile");
    EXPECT_EQ(remote.inRemote({"rev-parse", "main~3"}), other);
    EXPECT_EQ(remote.file("README.md"), "my own notes\n");
    EXPECT_EQ(remote.file("Old/kept.txt"), "1\n");
    EXPECT_EQ(remote.file("dictionary.json"), encoded(2));
    EXPECT_FALSE(service->settings().lastError);
}

TEST_F(KnowledgeBackupEngineTest, ALinkInTheRepositoryIsReplacedAndNeverFollowed)
{
    folder.writeFile("outside.txt", "keep me");
    remote.pushFromAnotherClone("ln -s '" + folder.filePath("outside.txt")
                                + "' knowledge.json && echo '[]' > "
                                  "dictionary.json && echo '{}' > learning.json");
    service->setRemote(remote.address());
    EXPECT_FALSE(settle());

    service->enable();
    settle();

    EXPECT_EQ(folder.readFile("outside.txt"), "keep me");
    EXPECT_TRUE(remote.inRemote({"ls-tree", "main", "knowledge.json"}).startsWith("100644 blob "));
    EXPECT_EQ(remote.file("knowledge.json"), encoded(0));
}

TEST_F(KnowledgeBackupEngineTest, TheNewestBackupIsNoneForAnEmptyRepositoryAnOversizedOrABadFile)
{
    service->setRemote(remote.address());
    EXPECT_FALSE(settle());
    EXPECT_FALSE(service->settings().lastError);

    service->enable();
    ASSERT_TRUE(settle());

    KnowledgeBackupGit::Options small;
    small.maximumDocumentBytes = 64;
    service = makeService(small);
    EXPECT_FALSE(settle());

    service = makeService();
    remote.pushFromAnotherClone("echo '{\"version\": 2}' > learning.json");
    EXPECT_FALSE(settle());
    remote.pushFromAnotherClone("echo 'not json' > learning.json");
    EXPECT_FALSE(settle());
}

TEST_F(KnowledgeBackupEngineTest, RestoringReplacesTheThreeStoresAndKeepsTheSamples)
{
    agreeTo(remote.address());
    const auto found = settle();
    ASSERT_TRUE(found);
    const KnowledgeBackup::Contents backedUp = stores.contents();

    stores.knowledge.removeAll();
    stores.dictionary.addEntry("later", "Later", true);
    LearningState changed;
    changed.items.push_back(LearnedItem {});
    stores.learning.replace(changed);
    const LearningSamples samples = stores.learning.samples();

    service->restore(*found);

    EXPECT_EQ(stores.knowledge.base(), backedUp.notes);
    EXPECT_EQ(stores.learning.state(), backedUp.learning);
    EXPECT_EQ(stores.contents().dictionary, backedUp.dictionary);
    EXPECT_EQ(stores.learning.samples(), samples);
}

TEST_F(KnowledgeBackupEngineTest, AnUnreachableRepositoryIsReportedAndTriedAgainAfterAQuarterOfAnHour)
{
    const QString later = "git@localhost:" + folder.filePath("later.git");
    agreeTo(later);
    settle();

    EXPECT_EQ(service->settings().lastError, sentence(KnowledgeBackupError::Case::unreachable));
    EXPECT_FALSE(service->settings().lastBackup);
    EXPECT_EQ(KnowledgeBackupSettings::load(defaults), service->settings());

    remote.git({"init", "--quiet", "--bare", "later.git"});
    clock.advance(899s);
    settle();
    EXPECT_TRUE(service->settings().lastError);

    clock.advance(1s);
    settle();
    EXPECT_FALSE(service->settings().lastError);
    EXPECT_EQ(service->settings().lastBackup, clock.now);
    EXPECT_EQ(remote.git({"--git-dir", "later.git", "rev-list", "--count", "main"}).trimmed(), "1");
}

TEST_F(KnowledgeBackupEngineTest, AHungCommandIsStoppedAtItsLimit)
{
    folder.writeFile("hang", "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/hung.pid\"\nexec sleep 300\n");
    QFile::setPermissions(folder.filePath("hang"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    KnowledgeBackupGit::Options hanging;
    hanging.sshCommand = folder.filePath("hang");
    hanging.timeout = 1s;
    service = makeService(hanging);

    agreeTo(remote.address());
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->settings().lastError.has_value(); }, 10000));

    EXPECT_FALSE(service->isWorking());
    EXPECT_EQ(service->settings().lastError, sentence(KnowledgeBackupError::Case::timedOut));
    const pid_t hung = folder.readFile("hung.pid").trimmed().toInt();
    ASSERT_GT(hung, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isProcessRunning(hung); }, 10000));

    // The stopped run holds itself until git is reaped; it must not outlive the test program.
    EXPECT_TRUE(
        QTest::qWaitFor([] { return AgentHarnessProcessRunner::shared().activeProcessGroups().empty(); }, 10000));
    QCoreApplication::processEvents();
}
