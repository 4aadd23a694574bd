#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsFileFormat.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/Json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(DefaultsStore, EveryValueTypeReadsBackAsItWasStored)
{
    TemporaryFolder folder;
    const QString file = folder.filePath("defaults.json");
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(1'765'000'000'123, Qt::UTC);
    const QVariantMap values = {
        {"flag", true},
        {"count", qint64(9'007'199'254'740'993)},
        {"wholeDouble", 2.0},
        {"ratio", 0.1},
        {"name", QStringLiteral("Åse 🎤")},
        {"data", QByteArray("\x00\x01\xff", 3)},
        {"when", date},
        {"list", QVariantList {1, "two", QVariantList {false}}},
        {"record", QVariantMap {{"inner", QVariantMap {{"x", 1.5}}}, {"empty", QVariantList {}}}},
    };
    {
        DefaultsStore store(file);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            store.setValue(it.key(), it.value());
        }
    }
    DefaultsStore reopened(file);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant read = reopened.value(it.key());
        EXPECT_EQ(read, it.value()) << it.key().toStdString();
    }
    EXPECT_EQ(reopened.value("count").typeId(), QMetaType::LongLong);
    EXPECT_EQ(reopened.value("wholeDouble").typeId(), QMetaType::Double);
    EXPECT_EQ(reopened.value("when").toDateTime(), date);
    EXPECT_EQ(reopened.value("data").typeId(), QMetaType::QByteArray);
}

TEST(DefaultsStore, RegisteredDefaultsAnswerButAreNotPersisted)
{
    TemporaryFolder folder;
    DefaultsStore store(folder.filePath("defaults.json"));
    store.registerDefaults({{"recordingMode", "hold"}, {"showMenuBarIcon", true}});
    store.setValue("showMenuBarIcon", false);

    EXPECT_EQ(store.value("recordingMode"), "hold");
    EXPECT_EQ(store.persistedValue("recordingMode"), std::nullopt);
    EXPECT_EQ(store.persistedValue("showMenuBarIcon"), QVariant(false));
    EXPECT_EQ(store.persistedKeys(), QStringList {"showMenuBarIcon"});

    store.remove("showMenuBarIcon");
    EXPECT_TRUE(store.boolValue("showMenuBarIcon"));
    EXPECT_TRUE(store.persistedKeys().isEmpty());
    EXPECT_FALSE(store.contains("neverSet"));
}

TEST(DefaultsStore, ChangeSignalFiresOncePerEffectiveChange)
{
    TemporaryFolder folder;
    DefaultsStore store(folder.filePath("defaults.json"));
    store.registerDefaults({{"autoUpdate", true}});
    QSignalSpy changes(&store, &DefaultsStore::valueChanged);

    store.setValue("autoUpdate", true); // same as the default: nothing changes
    store.setValue("autoUpdate", false);
    store.setValue("autoUpdate", false);
    store.setValue("volume", 1);
    store.setValue("volume", 1.0); // same number, other type: a change
    store.remove("autoUpdate");
    store.remove("absent");

    QStringList keys;
    for (const auto& call : changes) {
        keys << call.at(0).toString();
    }
    EXPECT_EQ(keys, (QStringList {"autoUpdate", "volume", "volume", "autoUpdate"}));
}

TEST(DefaultsStore, TypedReadsFollowTheDefaultsStoreManner)
{
    TemporaryFolder folder;
    DefaultsStore store(folder.filePath("defaults.json"));
    store.setValue("text", "hello");
    store.setValue("number", 3.7);
    store.setValue("yes", "YES");
    store.setValue("bytes", QByteArray("abc"));

    EXPECT_FALSE(store.boolValue("absent"));
    EXPECT_FALSE(store.boolValue("text"));
    EXPECT_TRUE(store.boolValue("yes"));
    EXPECT_TRUE(store.boolValue("number"));
    EXPECT_EQ(store.integerValue("number"), 3);
    EXPECT_EQ(store.integerValue("text"), 0);
    EXPECT_DOUBLE_EQ(store.doubleValue("number"), 3.7);
    EXPECT_EQ(store.stringValue("text"), "hello");
    EXPECT_EQ(store.stringValue("bytes"), std::nullopt);
    EXPECT_EQ(store.dataValue("bytes"), QByteArray("abc"));
    EXPECT_EQ(store.dataValue("text"), std::nullopt);
}

TEST(DefaultsStore, UnreadableFileIsSetAsideNotOverwritten)
{
    TemporaryFolder folder;
    folder.writeFile("defaults.json", "{ this is not json");
    {
        DefaultsStore store(folder.filePath("defaults.json"));
        EXPECT_FALSE(store.contains("anything"));
        store.setValue("fresh", 1);
    }
    QStringList names = folder.entries();
    names.removeAll("defaults.json");
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(names.first().startsWith("defaults.unreadable-"));
    EXPECT_EQ(folder.readFile(names.first()), "{ this is not json");
}

TEST(DefaultsStore, ValuesThisVersionCannotReadAreKeptAndWrittenBackUnchanged)
{
    TemporaryFolder folder;
    // As another version might write them: an unknown tag, a payload of another type, and both
    // inside an array and a dictionary.
    const QByteArray earlier = R"({"later": {"zstd": "KLUv"},
        "number": {"integer": "two"},
        "list": {"array": [{"integer": 1}, {"set": [2]}]},
        "map": {"dictionary": {"known": {"bool": true}, "unknown": {"date": 12}}}})";
    folder.writeFile("defaults.json", earlier);
    {
        DefaultsStore store(folder.filePath("defaults.json"));
        EXPECT_EQ(store.dataValue("later"), std::nullopt);
        EXPECT_EQ(store.stringValue("later"), std::nullopt);
        EXPECT_EQ(store.integerValue("number"), 0);
        store.setValue("fresh", 1);
    }
    const Json::json before = Json::parse(earlier).value();
    const Json::json written = Json::parse(folder.readFile("defaults.json")).value();
    for (const char* key : {"later", "number", "list", "map"}) {
        EXPECT_EQ(written[key], before[key]) << key;
    }
    EXPECT_EQ(written["fresh"], (Json::json {{"integer", 1}}));
}

TEST(DefaultsStore, AValueThisVersionCannotReadIsNotSetUntilTheAppStoresThatKey)
{
    TemporaryFolder folder;
    folder.writeFile("defaults.json", R"({"autoUpdate": {"boolean": false},
        "showMenuBarIcon": {"bool": "no"},
        "languages": {"array": [{"text": "de"}, {"language": "fr"}]},
        "window": {"dictionary": {"x": {"integer": 3}, "y": {"integer": 18446744073709551615}}},
        "count": {"integer": 18446744073709551615}})");
    DefaultsStore store(folder.filePath("defaults.json"));
    QSignalSpy changes(&store, &DefaultsStore::valueChanged);
    store.registerDefaults({{"autoUpdate", true}, {"showMenuBarIcon", true}});

    EXPECT_EQ(store.value("autoUpdate"), QVariant(true));
    EXPECT_TRUE(store.boolValue("showMenuBarIcon"));
    EXPECT_FALSE(store.contains("count"));
    EXPECT_EQ(store.integerValue("count"), 0);
    EXPECT_EQ(store.persistedValue("autoUpdate"), std::nullopt);
    EXPECT_EQ(store.value("languages").toStringList(), QStringList {"de"});
    EXPECT_EQ(store.value("window").toMap(), (QVariantMap {{"x", qint64(3)}}));
    EXPECT_EQ(store.persistedKeys(), (QStringList {"languages", "window"}));

    store.setValue("autoUpdate", true); // as it read already: no change
    store.setValue("showMenuBarIcon", false);
    QStringList keys;
    for (const auto& call : changes) {
        keys << call.at(0).toString();
    }
    EXPECT_EQ(keys, (QStringList {"autoUpdate", "showMenuBarIcon", "showMenuBarIcon"}))
        << "a default answers for a value that cannot be read";
    store.synchronize();
    const Json::json written = Json::parse(folder.readFile("defaults.json")).value();
    EXPECT_EQ(written["showMenuBarIcon"], (Json::json {{"bool", false}}));
    EXPECT_EQ(written["languages"]["array"][1], (Json::json {{"language", "fr"}}));
    EXPECT_EQ(Json::dump(written["count"]), R"({"integer":18446744073709551615})");
}

TEST(DefaultsStore, TheFileAndItsFolderAreTheUsersOnlyWhateverTheUmask)
{
    TemporaryFolder folder;
    const mode_t previousMask = ::umask(022);
    folder.writeFile("Earlier/defaults.json", "{}");
    ::chmod(QFile::encodeName(folder.filePath("Earlier/defaults.json")).constData(), 0644);
    for (const QString& path : {folder.filePath("Tarvik/defaults.json"), folder.filePath("Earlier/defaults.json")}) {
        DefaultsStore store(path);
        store.setValue("transcript", QStringLiteral("words for no one else"));
        store.synchronize();
    }
    ::umask(previousMask);
    EXPECT_EQ(posixMode(folder.filePath("Tarvik")), 0700u);
    EXPECT_EQ(posixMode(folder.filePath("Tarvik/defaults.json")), 0600u);
    EXPECT_EQ(posixMode(folder.filePath("Earlier/defaults.json")), 0600u) << "tightened at its next write";
}

TEST(DefaultsStore, AnEarlierInstallsFolderAndFilesBecomeTheUsersOnlyAtOnce)
{
    TemporaryFolder folder;
    folder.writeFile("Readable/defaults.json", "{}");
    folder.writeFile("Unreadable/defaults.json", "{\"history_items\": {\"bytes\": \"W3");
    for (const QString& name : {QStringLiteral("Readable"), QStringLiteral("Unreadable")}) {
        SCOPED_TRACE(name.toStdString());
        ::chmod(QFile::encodeName(folder.filePath(name)).constData(), 0755);
        ::chmod(QFile::encodeName(folder.filePath(name + "/defaults.json")).constData(), 0644);
        const DefaultsStore store(folder.filePath(name + "/defaults.json"));
        EXPECT_EQ(posixMode(folder.filePath(name)), 0700u);
        const QStringList files = QDir(folder.filePath(name)).entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(posixMode(folder.filePath(name + "/" + files.first())), 0600u) << files.first().toStdString();
    }
}

TEST(DefaultsStore, ChangeMadeJustBeforeQuittingIsInTheFile)
{
    TemporaryFolder folder;
    DefaultsStore store(folder.filePath("defaults.json"));
    QTimer::singleShot(0, [&] {
        store.setValue("lastWord", QStringLiteral("bye"));
        QCoreApplication::quit();
    });
    QCoreApplication::exec();

    // Read the bytes, not another store: stores on one file share their unwritten changes.
    QFile file(store.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto written = DefaultsFileFormat::decode(file.readAll());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->value("lastWord"), QStringLiteral("bye"));
}
