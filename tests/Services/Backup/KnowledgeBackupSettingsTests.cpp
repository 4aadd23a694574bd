#include "Services/Backup/KnowledgeBackupSettings.h"
#include "Support/StoredDates.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/Json.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

const QString backupSettingsKey = "knowledgeBackupSettings";

class KnowledgeBackupSettingsTest : public ::testing::Test {
protected:
    Json::json stored() const
    {
        return Json::parse(defaults.dataValue(backupSettingsKey).value_or(QByteArray())).value_or(nullptr);
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
};

}

TEST_F(KnowledgeBackupSettingsTest, StoresTheFieldsAsJsonLeavingOutWhatIsAbsent)
{
    KnowledgeBackupSettings settings;
    settings.isEnabled = true;
    settings.remote = "git@host:me/notes.git";
    settings.save(defaults);
    EXPECT_EQ(stored(), (Json::json {{"isEnabled", true}, {"remote", "git@host:me/notes.git"}}));

    settings.grantedRemote = "git@host:me/notes.git";
    settings.lastBackup = storedDate(800000000.5);
    settings.sentDigest = "abc123";
    settings.lastError = "The repository could not be reached.";
    settings.save(defaults);
    EXPECT_EQ(stored(),
              (Json::json {
                  {"isEnabled", true},
                  {"remote", "git@host:me/notes.git"},
                  {"grantedRemote", "git@host:me/notes.git"},
                  {"lastBackup", 800000000.5},
                  {"sentDigest", "abc123"},
                  {"lastError", "The repository could not be reached."},
              }));
    EXPECT_EQ(KnowledgeBackupSettings::load(defaults), settings);
}

TEST_F(KnowledgeBackupSettingsTest, UnreadableSettingsGiveANewRecordAndStayStored)
{
    EXPECT_EQ(KnowledgeBackupSettings::load(defaults), KnowledgeBackupSettings {});

    const std::vector<QByteArray> unreadable = {
        "not JSON",
        "[]",
        R"({"remote": "git@host:r"})",
        R"({"isEnabled": true})",
        R"({"isEnabled": null, "remote": "git@host:r"})",
        R"({"isEnabled": "yes", "remote": "git@host:r"})",
        R"({"isEnabled": true, "remote": "git@host:r", "lastBackup": "yesterday"})",
        R"({"isEnabled": true, "remote": "git@host:r", "grantedRemote": 7})",
    };
    for (const QByteArray& bytes : unreadable) {
        defaults.setValue(backupSettingsKey, bytes);
        EXPECT_EQ(KnowledgeBackupSettings::load(defaults), KnowledgeBackupSettings {}) << bytes.toStdString();
        EXPECT_EQ(defaults.dataValue(backupSettingsKey), bytes);
    }

    defaults.setValue(backupSettingsKey,
                      QByteArray(R"({"isEnabled": true, "remote": "git@host:r", "lastError": null, "x": 1})"));
    KnowledgeBackupSettings readable;
    readable.isEnabled = true;
    readable.remote = "git@host:r";
    EXPECT_EQ(KnowledgeBackupSettings::load(defaults), readable);
}

TEST(KnowledgeBackupSettings, IsAllowedOnlyWhenOnAndAgreedToForAnAcceptableAddress)
{
    const auto settings = [](bool isEnabled, QString remote, std::optional<QString> granted) {
        KnowledgeBackupSettings settings;
        settings.isEnabled = isEnabled;
        settings.remote = std::move(remote);
        settings.grantedRemote = std::move(granted);
        return settings;
    };
    EXPECT_TRUE(settings(true, "git@host:r", "git@host:r").isAllowed());
    EXPECT_FALSE(settings(false, "git@host:r", "git@host:r").isAllowed());
    EXPECT_FALSE(settings(true, "git@host:r", std::nullopt).isAllowed());
    EXPECT_FALSE(settings(true, "git@host:r", "git@host:other").isAllowed());
    EXPECT_FALSE(settings(true, "ext::sh", "ext::sh").isAllowed());
}
