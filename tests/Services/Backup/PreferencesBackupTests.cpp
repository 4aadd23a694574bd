#include "Services/Backup/PreferencesBackup.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsFileFormat.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/Json.h"
#include "Utilities/PrivateJSONFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>

namespace {

const QString copyFile = "Settings/preferences.json";

const QString newerMessage = "A newer Tarvik saved the settings recovery copy. It has been kept untouched.";
const QString unreadableMessage = "Tarvik could not read the settings recovery copy. It has been kept untouched.";
const QString partlyUnreadableMessage =
    "Tarvik could not read all of the settings recovery copy. It has been kept untouched.";
const QString failedWriteMessage =
    "Tarvik could not save a recovery copy of your settings. Check that the computer has free space.";

QByteArray encodedSetting(const QVariant& value)
{
    return DefaultsFileFormat::encode(QVariantMap {{"value", value}});
}

// A copy as the file holds it: each entry's bytes as Base64 text.
QByteArray copyDocument(const std::map<QString, QByteArray>& entries, const Json::json& version = 1)
{
    Json::json values = Json::json::object();
    for (const auto& [key, bytes] : entries) {
        values[key.toStdString()] = bytes.toBase64().toStdString();
    }
    return Json::dump(Json::json {{"values", values}, {"version", version}});
}

// The entries of a written copy, each decoded back to its bytes.
std::map<QString, QByteArray> copiedEntries(const QByteArray& document)
{
    std::map<QString, QByteArray> entries;
    const auto json = Json::parse(document);
    if (!json || !json->contains("values")) {
        return entries;
    }
    for (const auto& [key, text] : (*json)["values"].items()) {
        entries[QString::fromStdString(key)] =
            QByteArray::fromBase64(QByteArray::fromStdString(text.get<std::string>()));
    }
    return entries;
}

QVariantMap copiedSettings(const QByteArray& document)
{
    QVariantMap settings;
    for (const auto& [key, bytes] : copiedEntries(document)) {
        if (const auto dictionary = DefaultsFileFormat::decode(bytes)) {
            settings.insert(key, dictionary->value("value"));
        }
    }
    return settings;
}

class PreferencesBackupTest : public ::testing::Test {
protected:
    PreferencesBackup& makeBackup(PreferencesBackup::FileWriter write = {})
    {
        if (!write) {
            write = [this](const QByteArray& bytes, const QString& path) {
                PrivateJSONFile::write(bytes, path, false);
                ++writes;
            };
        }
        backup = std::make_unique<PreferencesBackup>(defaults, folder.filePath(copyFile), std::move(write));
        return *backup;
    }

    QByteArray copy() const { return folder.readFile(copyFile); }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    std::atomic<int> writes = 0;
    std::unique_ptr<PreferencesBackup> backup;
};

}

TEST_F(PreferencesBackupTest, RestoresOnlyTheMirroredSettingsTheStoreItselfLacks)
{
    std::map<QString, QByteArray> entries = {
        {"selectedHotkey", encodedSetting("rightOption")},
        {"recordingMode", encodedSetting("toggle")},
        {"hasCompletedOnboarding", encodedSetting(true)},
        {"dictionary_entries", encodedSetting(QVariantList {QVariantMap {{"trigger", "tarvik"}}})},
        // Another version's setting: never restored, even when it is not one of ours to read.
        {"futureSetting", "not a setting"},
    };
    folder.writeFile(copyFile, copyDocument(entries));
    defaults.registerDefaults({{"selectedHotkey", "fn"}});
    defaults.setValue("recordingMode", "hold");
    defaults.setValue("autoUpdate", false);

    makeBackup().start();

    EXPECT_EQ(defaults.persistedValue("selectedHotkey"), QVariant("rightOption"));
    EXPECT_EQ(defaults.persistedValue("recordingMode"), QVariant("hold"));
    EXPECT_EQ(defaults.persistedValue("hasCompletedOnboarding"), QVariant(true));
    EXPECT_EQ(defaults.value("dictionary_entries").toList().value(0).toMap().value("trigger"), "tarvik");
    EXPECT_FALSE(defaults.persistedValue("futureSetting"));
    EXPECT_TRUE(backup->message().isEmpty());

    // The fresh copy holds the store's values, and the foreign entry exactly as it was.
    const auto written = copiedEntries(copy());
    EXPECT_EQ(written.at("futureSetting"), "not a setting");
    const QVariantMap settings = copiedSettings(copy());
    EXPECT_EQ(settings.value("recordingMode"), "hold");
    EXPECT_EQ(settings.value("autoUpdate"), false);
    EXPECT_EQ(settings.value("selectedHotkey"), "rightOption");
}

TEST_F(PreferencesBackupTest, FirstStartWritesACopyOfTheMirroredSettingsOnly)
{
    defaults.setValue("history_items", QByteArray("[]"));
    makeBackup().start();

    EXPECT_EQ(copy(), R"({"values":{},"version":1})");
    EXPECT_EQ(posixMode(folder.filePath(copyFile)), 0600u);
    EXPECT_EQ(posixMode(folder.filePath("Settings")), 0700u);

    defaults.setValue("appTheme", "dark");
    backup->checkpoint(true);
    EXPECT_EQ(copy(), R"({"values":{"appTheme":")" + encodedSetting("dark").toBase64() + R"("},"version":1})");
    EXPECT_EQ(DefaultsFileFormat::decode(copiedEntries(copy()).at("appTheme")), (QVariantMap {{"value", "dark"}}));
}

TEST_F(PreferencesBackupTest, WritesOnlyWhenAMirroredValueDiffersFromTheCopy)
{
    defaults.setValue("appTheme", "dark");
    makeBackup().start();
    EXPECT_EQ(writes, 1);

    // A later start finds the copy up to date; a second start does nothing.
    makeBackup().start();
    backup->start();
    EXPECT_EQ(writes, 1);

    // Changes of settings that are not mirrored, and settings set to what they were, write nothing.
    defaults.setValue("history_items", QByteArray("[1]"));
    defaults.setValue("appTheme", "dark");
    QTest::qWait(700);
    backup->checkpoint(true);
    EXPECT_EQ(writes, 1);
}

TEST_F(PreferencesBackupTest, BurstOfChangesIsWrittenOnceHalfASecondAfterTheLast)
{
    makeBackup().start();
    ASSERT_EQ(writes, 1);

    QElapsedTimer sinceLastChange;
    for (int i = 1; i <= 10; ++i) {
        sinceLastChange.start();
        defaults.setValue("selectedModelVariant", QStringLiteral("model-%1").arg(i));
        QTest::qWait(40);
    }
    QTest::qWait(300);
    EXPECT_EQ(writes, 1);

    EXPECT_TRUE(QTest::qWaitFor([&] { return writes == 2; }, 5000));
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(sinceLastChange.elapsed(), 475);
    QTest::qWait(600);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(copiedSettings(copy()).value("selectedModelVariant"), "model-10");
}

TEST_F(PreferencesBackupTest, QuitWritesAtOnceAndCancelsTheScheduledCheckpoint)
{
    makeBackup().start();
    defaults.setValue("recordingMode", "toggle");
    QTest::qWait(200);

    backup->checkpoint(true);
    EXPECT_EQ(copiedSettings(copy()).value("recordingMode"), "toggle");
    QTest::qWait(700);
    EXPECT_EQ(writes, 2);
}

TEST_F(PreferencesBackupTest, RemovedSettingLeavesTheCopyAndIsNotRestoredLater)
{
    defaults.setValue("appTheme", "dark");
    defaults.setValue("autoUpdate", true);
    makeBackup().start();

    defaults.remove("appTheme");
    backup->checkpoint(true);
    EXPECT_FALSE(copiedSettings(copy()).contains("appTheme"));

    makeBackup().start();
    EXPECT_FALSE(defaults.persistedValue("appTheme"));
    EXPECT_EQ(defaults.persistedValue("autoUpdate"), QVariant(true));
}

TEST_F(PreferencesBackupTest, CopyItCannotUseIsLeftUntouchedForTheRun)
{
    const QByteArray hotkey = encodedSetting("rightOption");
    const struct {
        const char* name;
        QByteArray document;
        QString message;
    } cases[] = {
        {"written by a newer version", copyDocument({{"selectedHotkey", hotkey}}, 2), newerMessage},
        {"not JSON", "{\"values\": {", unreadableMessage},
        {"without values", R"({"version":1})", unreadableMessage},
        {"without a version", R"({"values":{}})", unreadableMessage},
        {"with a version that is not a number", copyDocument({{"selectedHotkey", hotkey}}, "1"), unreadableMessage},
        {"a number instead of Base64", R"({"values":{"selectedHotkey":5},"version":1})", unreadableMessage},
        {"text that is not Base64", R"({"values":{"selectedHotkey":"**"},"version":1})", unreadableMessage},
        {"one mirrored value not a setting", copyDocument({{"selectedHotkey", hotkey}, {"appTheme", "plain bytes"}}),
         partlyUnreadableMessage},
        {"one mirrored value without \"value\"",
         copyDocument({{"selectedHotkey", hotkey}, {"appTheme", DefaultsFileFormat::encode({{"other", 1}})}}),
         partlyUnreadableMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder caseFolder;
        DefaultsStore caseDefaults(caseFolder.filePath("defaults.json"));
        caseFolder.writeFile(copyFile, c.document);
        int caseWrites = 0;
        PreferencesBackup caseBackup(caseDefaults, caseFolder.filePath(copyFile),
                                     [&](const QByteArray&, const QString&) { ++caseWrites; });

        caseBackup.start();
        EXPECT_EQ(caseBackup.message(), c.message);
        EXPECT_TRUE(caseDefaults.persistedKeys().isEmpty());

        caseDefaults.setValue("recordingMode", "toggle");
        caseBackup.checkpoint(true);
        EXPECT_EQ(caseWrites, 0);
        EXPECT_EQ(caseFolder.readFile(copyFile), c.document);
        EXPECT_EQ(caseBackup.message(), c.message);
    }
}

TEST_F(PreferencesBackupTest, CopyThatCannotBeOpenedIsLeftUntouched)
{
    QDir().mkpath(folder.filePath(copyFile));
    makeBackup().start();
    defaults.setValue("appTheme", "dark");
    backup->checkpoint(true);

    EXPECT_EQ(backup->message(), unreadableMessage);
    EXPECT_TRUE(QFileInfo(folder.filePath(copyFile)).isDir());
    EXPECT_EQ(writes, 0);
}

TEST_F(PreferencesBackupTest, CopySpoiledAfterStartIsSkippedUntilItCanBeWrittenAgain)
{
    makeBackup().start();
    const QByteArray newer = copyDocument({}, 2);
    folder.writeFile(copyFile, newer);

    defaults.setValue("appTheme", "dark");
    backup->checkpoint(true);
    EXPECT_EQ(copy(), newer);
    EXPECT_TRUE(backup->message().isEmpty());

    QFile::remove(folder.filePath(copyFile));
    defaults.setValue("appTheme", "light");
    backup->checkpoint(true);
    EXPECT_EQ(copiedSettings(copy()).value("appTheme"), "light");
}

TEST_F(PreferencesBackupTest, FailedWriteIsReportedUntilAWriteSucceeds)
{
    folder.writeFile("Settings", "a file where the folder belongs");
    makeBackup().start();
    EXPECT_EQ(backup->message(), failedWriteMessage);

    QFile::remove(folder.filePath("Settings"));
    defaults.setValue("appTheme", "dark");
    EXPECT_TRUE(QTest::qWaitFor([&] { return backup->message().isEmpty(); }, 5000));
    EXPECT_EQ(copiedSettings(copy()).value("appTheme"), "dark");
}

TEST_F(PreferencesBackupTest, WritesLandInTheOrderIssuedAndAWriteInFlightIsNotRepeated)
{
    std::mutex lock;
    QStringList landed;
    makeBackup([&](const QByteArray& bytes, const QString& path) {
        PrivateJSONFile::write(bytes, path, false);
        std::lock_guard guard(lock);
        landed << copiedSettings(bytes).value("selectedHotkey").toString();
    });
    defaults.setValue("selectedHotkey", "key-0");
    backup->start();

    for (int i = 1; i <= 5; ++i) {
        defaults.setValue("selectedHotkey", QStringLiteral("key-%1").arg(i));
        backup->checkpoint(false);
    }
    // The last asynchronous write holds these very values: quitting waits for it, nothing more.
    backup->checkpoint(true);

    std::lock_guard guard(lock);
    EXPECT_EQ(landed, (QStringList {"key-0", "key-1", "key-2", "key-3", "key-4", "key-5"}));
    EXPECT_EQ(copiedSettings(copy()).value("selectedHotkey"), "key-5");
}

TEST_F(PreferencesBackupTest, ResultOfASupersededWriteIsIgnored)
{
    std::promise<void> releaseFirst, releaseSecond, secondStarted;
    std::atomic<int> calls = 0;
    makeBackup([&](const QByteArray& bytes, const QString& path) {
        switch (calls++) {
        case 0: // at start
            break;
        case 1: releaseFirst.get_future().wait(); throw PrivateJSONFile::WriteError("disk full");
        default:
            secondStarted.set_value();
            releaseSecond.get_future().wait();
            break;
        }
        PrivateJSONFile::write(bytes, path, false);
    });
    backup->start();

    defaults.setValue("appTheme", "dark");
    backup->checkpoint(false);
    defaults.setValue("appTheme", "light");
    backup->checkpoint(false);

    // The first write fails and reports while the second is still being written.
    releaseFirst.set_value();
    secondStarted.get_future().wait();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(backup->message().isEmpty());

    releaseSecond.set_value();
    backup->checkpoint(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(backup->message().isEmpty());
    EXPECT_EQ(copiedSettings(copy()).value("appTheme"), "light");

    // The second write's values are now known to be on disk.
    backup->checkpoint(true);
    EXPECT_EQ(calls, 3);
}
