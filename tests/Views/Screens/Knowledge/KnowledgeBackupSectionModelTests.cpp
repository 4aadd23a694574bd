#include "EnglishInUtc.h"
#include "FakeKnowledgeBackup.h"
#include "Views/Screens/Knowledge/KnowledgeBackupSectionModel.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString usable = QStringLiteral("git@github.com:ada/notes.git");
const QString otherUsable = QStringLiteral("https://gitlab.example.org/ada/knowledge.git");

// The section over a fake backup, worded in English for a fixed moment. The test stores the
// backup's settings, then calls show().
class KnowledgeBackupSectionModelTest : public testing::Test {
protected:
    void show()
    {
        section = std::make_unique<KnowledgeBackupSectionModel>(backup, [this] { return now; });
    }

    // The user types into the field, then leaves it.
    void typeAndLeave(const QString& address)
    {
        section->setEditingAddress(true);
        section->setAddress(address);
        section->setEditingAddress(false);
    }

    // Runs the event loop until the look for a backup is over.
    bool lookEnded() const
    {
        return QTest::qWaitFor([this] { return section->status() != QLatin1String("working"); }, 5000);
    }

    static KnowledgeBackupService::Found foundBackup(std::optional<QDateTime> date)
    {
        KnowledgeBackupService::Found found;
        found.contents.notes.entries.push_back(KnowledgeEntry::make(
            QUuid::createUuid(), KnowledgeKind::person, QStringLiteral("Ada"), QStringLiteral("Prefers short replies."),
            {}, QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC), std::nullopt, std::nullopt, 1, {}));
        found.date = date;
        return found;
    }

    EnglishInUtc english;
    QDateTime now = QDateTime(QDate(2026, 3, 18), QTime(15, 30), QTimeZone::utc());
    FakeKnowledgeBackup backup;
    std::unique_ptr<KnowledgeBackupSectionModel> section;
};

}

TEST_F(KnowledgeBackupSectionModelTest, WithNoSavedAddressTheSwitchWaitsForAUsableOneLeftInTheField)
{
    show();
    EXPECT_EQ(section->address(), "");
    EXPECT_FALSE(section->canSwitch());
    EXPECT_FALSE(section->canRestore());
    EXPECT_EQ(section->addressHint(), "Use a private repository. Git signs in with your SSH key or saved credentials.");
    EXPECT_FALSE(section->addressHasProblem());

    typeAndLeave(QStringLiteral("  ") + usable + QStringLiteral(" "));
    EXPECT_EQ(backup.stored.remote, usable);
    EXPECT_EQ(section->address(), usable) << "the field takes the trimmed address once it has no focus";
    EXPECT_TRUE(section->canSwitch());
    EXPECT_TRUE(section->canRestore());
    EXPECT_FALSE(section->isOn());
    EXPECT_TRUE(section->description().startsWith("Off. Tarvik can keep a copy of your notes"));
}

TEST_F(KnowledgeBackupSectionModelTest, ABadTypedAddressIsSavedButOpensNoQuestionAndTheSwitchStaysOff)
{
    backup.stored.remote = usable;
    show();
    QSignalSpy redrawn(section.get(), &KnowledgeBackupSectionModel::backupChanged);
    section->setEditingAddress(true);
    section->setAddress(QStringLiteral("http://example.com/ada/notes.git"));
    EXPECT_TRUE(section->addressHasProblem());
    EXPECT_EQ(section->addressHint(), "Use an HTTPS or SSH address, so your notes are encrypted on the way.");
    EXPECT_TRUE(section->canRestore()) << "the buttons judge the saved address";

    section->setOn(true);
    EXPECT_EQ(backup.stored.remote, "http://example.com/ada/notes.git");
    EXPECT_FALSE(section->asksConsent());
    EXPECT_FALSE(section->isOn());
    EXPECT_FALSE(redrawn.isEmpty()) << "the switch is told to show off again";
    EXPECT_FALSE(section->canSwitch());
    EXPECT_FALSE(section->canRestore());
    EXPECT_EQ(backup.enables, 0);
}

TEST_F(KnowledgeBackupSectionModelTest, TurningOnAsksNamingTheHostAndOnlyBackUpRecordsTheGrant)
{
    backup.stored.remote = usable;
    show();
    section->setOn(true);
    ASSERT_TRUE(section->asksConsent());
    EXPECT_FALSE(section->isOn());
    EXPECT_EQ(section->consentTitle(), "Back up your knowledge to github.com?");
    EXPECT_EQ(section->consentMessage(),
              "Tarvik will send your notes, style guides, corrections, and dictionary to git@github.com:ada/notes.git "
              "and keep it up to date. The notes describe the people you write to, so keep the repository private. "
              "History and recordings are never sent. Changing the address withdraws this.");

    section->declineBackup();
    EXPECT_FALSE(section->asksConsent());
    EXPECT_EQ(backup.enables, 0);
    EXPECT_FALSE(section->isOn());

    section->setOn(true);
    section->allowBackup();
    EXPECT_FALSE(section->asksConsent());
    EXPECT_EQ(backup.enables, 1);
    EXPECT_TRUE(section->isOn());
    EXPECT_EQ(section->description(),
              "On. Tarvik sends changes to github.com about a minute after they happen. "
              "History and recordings are never included.");

    section->setOn(false);
    EXPECT_EQ(backup.disables, 1);
    EXPECT_EQ(backup.enables, 1);
    EXPECT_FALSE(section->isOn());
}

TEST_F(KnowledgeBackupSectionModelTest, AnAddressChangedUnderAnEnabledBackupPausesItAndAsksAgainForTheNewHost)
{
    backup.stored = FakeKnowledgeBackup::agreedTo(usable);
    show();
    typeAndLeave(otherUsable);

    EXPECT_FALSE(section->isOn());
    EXPECT_TRUE(section->canSwitch());
    EXPECT_EQ(section->description(),
              "Paused, because the address changed. Turn this on again to back up to the new one.");
    EXPECT_FALSE(section->canBackUpNow());
    section->setOn(true);
    ASSERT_TRUE(section->asksConsent());
    EXPECT_EQ(section->consentTitle(), "Back up your knowledge to gitlab.example.org?");
}

TEST_F(KnowledgeBackupSectionModelTest, TheSavedAddressSubmittedAgainCallsNothing)
{
    backup.stored = FakeKnowledgeBackup::agreedTo(usable);
    show();
    section->setEditingAddress(true);
    section->setAddress(QStringLiteral("\t") + usable + QStringLiteral("  \n"));
    section->saveAddress();
    section->setEditingAddress(false);
    EXPECT_EQ(backup.remotesSet, 0);
    EXPECT_TRUE(section->isOn());
}

TEST_F(KnowledgeBackupSectionModelTest, ASavedAddressChangedElsewhereReplacesTheTextOnlyWhileTheFieldHasNoFocus)
{
    backup.stored.remote = usable;
    show();
    section->setEditingAddress(true);
    section->setAddress(QStringLiteral("git@github.com:ada/"));
    backup.setRemote(otherUsable);
    EXPECT_EQ(section->address(), "git@github.com:ada/") << "the user's typing is left alone";

    section->setAddress(otherUsable);
    section->setEditingAddress(false);
    backup.setRemote(usable);
    EXPECT_EQ(section->address(), usable);
}

TEST_F(KnowledgeBackupSectionModelTest, TheStatusLineShowsWorkThenTheErrorThenTheLastBackupOnlyWhileOn)
{
    struct Case {
        const char* name;
        bool enabled;
        bool working;
        bool looking;
        std::optional<QString> error;
        std::optional<QDateTime> lastBackup;
        QString status;
        QString text;
    };
    const QDateTime fiveMinutesAgo = now.addSecs(-300);
    const std::vector<Case> cases = {
        {"working hides the error", true, true, false, "Git could not reach the repository.", fiveMinutesAgo, "working",
         "Backing up\u2026"},
        {"a look reads the backup even while a job runs", true, true, true, std::nullopt, std::nullopt, "working",
         "Reading the backup\u2026"},
        {"the error hides the last backup", true, false, false, "Git could not reach the repository.", fiveMinutesAgo,
         "error", "Git could not reach the repository."},
        {"the last backup while on", true, false, false, std::nullopt, fiveMinutesAgo, "backedUp",
         "Backed up 5 minutes ago."},
        {"no line for a last backup while off", false, false, false, std::nullopt, fiveMinutesAgo, "", ""},
        {"no line for nothing yet", true, false, false, std::nullopt, std::nullopt, "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        KnowledgeBackupSettings settings = FakeKnowledgeBackup::agreedTo(usable);
        settings.isEnabled = test.enabled;
        settings.lastError = test.error;
        settings.lastBackup = test.lastBackup;
        backup.stored = settings;
        backup.working = test.working;
        backup.holdsLooks = true;
        show();
        if (test.looking) {
            backup.setWorking(false);
            section->lookForBackup();
            backup.setWorking(true);
        }
        EXPECT_EQ(section->status(), test.status);
        EXPECT_EQ(section->statusText(), test.text);
        backup.working = false;
        backup.answerLooks();
    }
}

TEST_F(KnowledgeBackupSectionModelTest, TheButtonsAreEnabledByTheSavedAddressTheAgreementAndTheWork)
{
    struct Case {
        const char* name;
        KnowledgeBackupSettings settings;
        bool working;
        bool canBackUpNow;
        bool canRestore;
    };
    KnowledgeBackupSettings off;
    off.remote = usable;
    KnowledgeBackupSettings paused = FakeKnowledgeBackup::agreedTo(usable);
    paused.remote = otherUsable;
    KnowledgeBackupSettings refused = off;
    refused.remote = QStringLiteral("http://example.com/ada/notes.git");
    const std::vector<Case> cases = {
        {"agreed", FakeKnowledgeBackup::agreedTo(usable), false, true, true},
        {"agreed and working", FakeKnowledgeBackup::agreedTo(usable), true, false, false},
        {"off with a usable address", off, false, false, true},
        {"paused by a new address", paused, false, false, true},
        {"an address that fails the check", refused, false, false, false},
        {"no address", KnowledgeBackupSettings {}, false, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        backup.stored = test.settings;
        backup.working = test.working;
        show();
        EXPECT_EQ(section->canBackUpNow(), test.canBackUpNow);
        EXPECT_EQ(section->canRestore(), test.canRestore);
    }
    backup.stored = FakeKnowledgeBackup::agreedTo(usable);
    backup.working = false;
    show();
    section->backUpNow();
    EXPECT_EQ(backup.backUps, 1);
}

TEST_F(KnowledgeBackupSectionModelTest, RestoreSavesTheAddressLooksThenAsksWithTheDateBeforeRestoring)
{
    backup.stored = FakeKnowledgeBackup::agreedTo(usable);
    backup.newest = foundBackup(now.addDays(-1));
    backup.holdsLooks = true;
    show();
    section->setEditingAddress(true);
    section->setAddress(otherUsable);

    section->lookForBackup();
    EXPECT_EQ(backup.stored.remote, otherUsable);
    EXPECT_EQ(backup.looks, 1);
    EXPECT_EQ(section->statusText(), "Reading the backup\u2026");
    EXPECT_FALSE(section->canRestore());
    EXPECT_FALSE(section->asksToRestore());

    backup.answerLooks();
    ASSERT_TRUE(lookEnded());
    ASSERT_TRUE(section->asksToRestore());
    EXPECT_EQ(section->restoreTitle(), "Restore from the backup made yesterday?");
    EXPECT_EQ(section->restoreMessage(),
              "The backup holds 1 note, 0 style guides, 0 corrections, 0 dictionary rules. They replace the notes, "
              "style guides, corrections, and dictionary on this computer. History stays.");
    section->restore();
    EXPECT_FALSE(section->asksToRestore());
    ASSERT_EQ(backup.restored.size(), 1U);
    EXPECT_EQ(backup.restored[0].contents.notes, backup.newest->contents.notes);
}

TEST_F(KnowledgeBackupSectionModelTest, AnUndatedBackupIsAskedAboutPlainlyAndDismissingRestoresNothing)
{
    backup.stored = FakeKnowledgeBackup::agreedTo(usable);
    backup.newest = foundBackup(std::nullopt);
    show();
    section->lookForBackup();
    ASSERT_TRUE(lookEnded());
    ASSERT_TRUE(section->asksToRestore());
    EXPECT_EQ(section->restoreTitle(), "Restore from the backup?");

    section->dismissRestore();
    EXPECT_FALSE(section->asksToRestore());
    section->restore();
    EXPECT_TRUE(backup.restored.empty());
}

TEST_F(KnowledgeBackupSectionModelTest, ALookThatFindsNothingOpensNothing)
{
    backup.stored = FakeKnowledgeBackup::agreedTo(usable);
    show();
    section->lookForBackup();
    ASSERT_TRUE(lookEnded());
    EXPECT_EQ(backup.looks, 1);
    EXPECT_FALSE(section->asksToRestore());
    EXPECT_EQ(section->status(), "");
    EXPECT_TRUE(section->canRestore());
}

TEST_F(KnowledgeBackupSectionModelTest, ASectionGoneBeforeItsLookIsAnsweredIgnoresTheAnswer)
{
    backup.stored = FakeKnowledgeBackup::agreedTo(usable);
    backup.newest = foundBackup(now);
    backup.holdsLooks = true;
    show();
    section->lookForBackup();
    section.reset();

    backup.answerLooks();
    QCoreApplication::processEvents();
    EXPECT_TRUE(backup.restored.empty());
}
