#include "BackupStores.h"
#include "FakeBackupClock.h"
#include "Services/Backup/KnowledgeBackupError.h"
#include "Services/Backup/KnowledgeBackupService.h"
#include "Support/AwaitTask.h"
#include "Support/StoredDates.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString settingsKey = "knowledgeBackupSettings";
const QString agreed = "git@host:me/notes.git";

class KnowledgeBackupServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KnowledgeBackupSettings settings;
        settings.isEnabled = true;
        settings.remote = agreed;
        settings.grantedRemote = agreed;
        settings.lastBackup = storedDate(800000000);
        settings.sentDigest = "abc123";
        settings.lastError = "The repository could not be reached.";
        settings.save(defaults);
        makeWorkingCopy();
        KnowledgeBackupGit::Options git;
        // No address here leads anywhere: every ssh connection fails at once.
        git.sshCommand = "false";
        service = std::make_unique<KnowledgeBackupService>(defaults, folder.filePath("Backup"), stores.stores(), git,
                                                           clock.clock());
        working = std::make_unique<QSignalSpy>(service.get(), &KnowledgeBackupService::isWorkingChanged);
        changes = std::make_unique<QSignalSpy>(service.get(), &KnowledgeBackupService::settingsChanged);
    }

    void makeWorkingCopy() const { folder.writeFile("Backup/.git/HEAD", "ref: refs/heads/main\n"); }
    bool hasWorkingCopy() const { return QFileInfo::exists(folder.filePath("Backup")); }

    // Waits for every job queued so far, then tells how many of them ran, not counting the
    // reading job that did the waiting.
    int jobsRun()
    {
        EXPECT_FALSE(awaitTask(service->latestBackup()).has_value());
        EXPECT_FALSE(service->isWorking());
        const int count = int(working->count() / 2) - 1;
        working->clear();
        return count;
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    BackupStores stores {defaults};
    FakeBackupClock clock;
    std::unique_ptr<KnowledgeBackupService> service;
    std::unique_ptr<QSignalSpy> working;
    std::unique_ptr<QSignalSpy> changes;
};

QCoro::Task<> lookForNewest(KnowledgeBackupService& service, QStringList& steps)
{
    const std::optional<KnowledgeBackupService::Found> found = co_await service.latestBackup();
    steps << (found ? "found a backup" : "found none");
}

}

TEST_F(KnowledgeBackupServiceTest, TheSameAddressAgainChangesNothing)
{
    ASSERT_TRUE(service->settings().isAllowed());
    service->setRemote("  " + agreed + "\n");
    service->setRemote(agreed);

    EXPECT_EQ(jobsRun(), 0);
    EXPECT_EQ(changes->count(), 0);
    EXPECT_EQ(service->settings(), KnowledgeBackupSettings::load(defaults));
    EXPECT_TRUE(service->settings().lastBackup);
    EXPECT_TRUE(hasWorkingCopy());
}

TEST_F(KnowledgeBackupServiceTest, ANewAddressPausesTheBackupAndRemovesTheWorkingCopy)
{
    service->setRemote(" https://host/me/other.git ");

    KnowledgeBackupSettings expected;
    expected.isEnabled = true;
    expected.remote = "https://host/me/other.git";
    expected.grantedRemote = agreed;
    EXPECT_EQ(service->settings(), expected);
    EXPECT_EQ(KnowledgeBackupSettings::load(defaults), expected);
    EXPECT_EQ(changes->count(), 1);
    EXPECT_TRUE(service->needsConsent());
    EXPECT_FALSE(service->settings().isAllowed());
    EXPECT_EQ(service->host(), "host");

    EXPECT_EQ(jobsRun(), 1);
    EXPECT_FALSE(hasWorkingCopy());
}

TEST_F(KnowledgeBackupServiceTest, TurningOffTwiceSavesOnceButRemovesTheWorkingCopyEachTime)
{
    service->disable();

    KnowledgeBackupSettings expected;
    expected.remote = agreed;
    expected.lastBackup = storedDate(800000000);
    EXPECT_EQ(service->settings(), expected);
    EXPECT_EQ(KnowledgeBackupSettings::load(defaults), expected);
    EXPECT_TRUE(service->needsConsent());
    EXPECT_EQ(jobsRun(), 1);
    EXPECT_FALSE(hasWorkingCopy());

    // Whatever is stored now stays: the second call has nothing to save.
    defaults.setValue(settingsKey, QByteArray("untouched"));
    makeWorkingCopy();
    service->disable();

    EXPECT_EQ(changes->count(), 1);
    EXPECT_EQ(defaults.dataValue(settingsKey), QByteArray("untouched"));
    EXPECT_EQ(jobsRun(), 1);
    EXPECT_FALSE(hasWorkingCopy());
}

TEST_F(KnowledgeBackupServiceTest, RemovesALinkedWorkingCopyAsALinkOnly)
{
    QDir(folder.filePath("Backup")).removeRecursively();
    folder.writeFile("Elsewhere/keep.txt", "kept");
    ASSERT_TRUE(QFile::link(folder.filePath("Elsewhere"), folder.filePath("Backup")));

    service->disable();
    EXPECT_EQ(jobsRun(), 1);

    EXPECT_FALSE(QFileInfo(folder.filePath("Backup")).isSymLink());
    EXPECT_EQ(folder.readFile("Elsewhere/keep.txt"), "kept");

    // Nothing left to remove is no error.
    service->disable();
    EXPECT_EQ(jobsRun(), 1);
}

TEST_F(KnowledgeBackupServiceTest, AFailedBackupKeepsTheLastOneAndSaysWhy)
{
    service->backUpNow();
    EXPECT_FALSE(service->isWorking());

    EXPECT_EQ(jobsRun(), 1);
    EXPECT_EQ(changes->count(), 1);
    EXPECT_EQ(service->settings().lastError, KnowledgeBackupError(KnowledgeBackupError::Case::unreachable).sentence());
    EXPECT_EQ(service->settings().lastBackup, storedDate(800000000));
    EXPECT_EQ(service->settings().sentDigest, "abc123");
    EXPECT_EQ(KnowledgeBackupSettings::load(defaults), service->settings());
}

// A run that fails on anything but git's refusals ends all the same: the busy state clears, the
// status says the backup failed, and the run is tried again later.
TEST_F(KnowledgeBackupServiceTest, ARunThatFailsOnAnythingElseEndsAndSaysSo)
{
    KnowledgeBackupService::Clock broken = clock.clock();
    broken.now = []() -> QDateTime { throw std::runtime_error("the clock stopped"); };
    service = std::make_unique<KnowledgeBackupService>(defaults, folder.filePath("Backup"), stores.stores(),
                                                       KnowledgeBackupGit::Options {}, broken);
    working = std::make_unique<QSignalSpy>(service.get(), &KnowledgeBackupService::isWorkingChanged);

    service->backUpNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return working->count() >= 2; }, 10000)) << "the job never ended";

    EXPECT_FALSE(service->isWorking());
    EXPECT_EQ(service->settings().lastError, KnowledgeBackupError(KnowledgeBackupError::Case::unexpected).sentence());
    EXPECT_EQ(service->settings().lastBackup, storedDate(800000000));
    EXPECT_EQ(KnowledgeBackupSettings::load(defaults), service->settings());
    working->clear();
    clock.advance(KnowledgeBackupService::retry);
    EXPECT_EQ(jobsRun(), 1) << "tried again";
}

TEST_F(KnowledgeBackupServiceTest, EnablingAgreesToTheCurrentAddress)
{
    service->disable();
    service->setRemote("git@host:me/other.git");
    EXPECT_TRUE(service->needsConsent());

    service->enable();

    EXPECT_TRUE(service->settings().isEnabled);
    EXPECT_EQ(service->settings().grantedRemote, "git@host:me/other.git");
    EXPECT_TRUE(service->settings().isAllowed());
    EXPECT_FALSE(service->needsConsent());
    EXPECT_EQ(KnowledgeBackupSettings::load(defaults).grantedRemote, "git@host:me/other.git");
}

TEST_F(KnowledgeBackupServiceTest, TheNewestBackupIsLookedForOnlyAfterARunningRemoval)
{
    QStringList steps;
    std::optional<QCoro::Task<>> lookingForNewest;
    QObject::connect(service.get(), &KnowledgeBackupService::isWorkingChanged, service.get(), [&] {
        steps << (service->isWorking() ? "job started" : hasWorkingCopy() ? "job ended" : "job ended, copy removed");
        if (service->isWorking() && !lookingForNewest) {
            lookingForNewest = lookForNewest(*service, steps);
        }
    });

    service->disable();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lookingForNewest.has_value(); }, 10000));
    awaitTask(std::move(*lookingForNewest));

    EXPECT_EQ(steps,
              (QStringList {"job started", "job ended, copy removed", "job started", "job ended, copy removed",
                            "found none"}));
}

TEST_F(KnowledgeBackupServiceTest, AJobOfAServiceThatIsGoneDoesNotRun)
{
    service->disable();
    QCoro::Task<std::optional<KnowledgeBackupService::Found>> latest = service->latestBackup();
    working.reset();
    changes.reset();
    service.reset();

    EXPECT_FALSE(awaitTask(std::move(latest)).has_value());
    EXPECT_TRUE(hasWorkingCopy());
}
