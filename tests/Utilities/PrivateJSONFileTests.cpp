#include "Support/TemporaryFolder.h"
#include "Utilities/PrivateJSONFile.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

struct Note {
    QString text;
};

void from_json(const Json::json& j, Note& note)
{
    note.text = j.at("text").get<QString>();
}

void to_json(Json::json& j, const Note& note)
{
    j = {{"text", note.text}, {"version", 1}};
}

}

TEST(PrivateJSONFile, LoadOutcomes)
{
    TemporaryFolder folder;
    folder.writeFile("current.json", R"({"version":1,"text":"hello"})");
    folder.writeFile("unversioned.json", R"({"text":"hello"})");
    folder.writeFile("odd-version.json", R"({"version":"two","text":"hello"})");
    folder.writeFile("odd-version-bad.json", R"({"version":"two"})");
    folder.writeFile("newer.json", R"({"version":2,"text":"hello"})");
    folder.writeFile("far-newer.json", R"({"version":18446744073709551615,"text":"hello"})");
    folder.writeFile("empty.json", "");
    folder.writeFile("not-json.json", "{nope");
    folder.writeFile("wrong-shape.json", R"({"version":1,"text":7})");
    QDir(folder.path()).mkdir("a-folder.json");

    struct Case {
        const char* file;
        LoadOutcome outcome;
    };
    const Case cases[] = {
        {"current.json", LoadOutcome::value},          {"unversioned.json", LoadOutcome::value},
        {"odd-version.json", LoadOutcome::value},      {"odd-version-bad.json", LoadOutcome::unreadable},
        {"newer.json", LoadOutcome::newerVersion},     {"far-newer.json", LoadOutcome::newerVersion},
        {"empty.json", LoadOutcome::unreadable},       {"not-json.json", LoadOutcome::unreadable},
        {"wrong-shape.json", LoadOutcome::unreadable}, {"a-folder.json", LoadOutcome::inaccessible},
        {"absent.json", LoadOutcome::missing},         {"absent-folder/absent.json", LoadOutcome::missing},
    };
    for (const auto& c : cases) {
        const auto loaded = PrivateJSONFile::load<Note>(folder.filePath(c.file), 1);
        EXPECT_EQ(loaded.outcome, c.outcome) << c.file;
        EXPECT_EQ(loaded.value.has_value(), c.outcome == LoadOutcome::value) << c.file;
    }
    EXPECT_EQ(PrivateJSONFile::load<Note>(folder.filePath("current.json"), 1).value->text, "hello");
    // Loading only reads: nothing was moved or changed.
    EXPECT_EQ(folder.readFile("newer.json"), R"({"version":2,"text":"hello"})");
}

TEST(PrivateJSONFile, UnreadableFileWhenItCannotBeOpened)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    TemporaryFolder folder;
    folder.writeFile("locked.json", R"({"version":1,"text":"hello"})");
    QFile::setPermissions(folder.filePath("locked.json"), QFileDevice::Permissions());
    EXPECT_EQ(PrivateJSONFile::load<Note>(folder.filePath("locked.json"), 1).outcome, LoadOutcome::inaccessible);
}

TEST(PrivateJSONFile, WriteIsPrivateAndCreatesOnlyMissingFolders)
{
    TemporaryFolder folder;
    QDir(folder.path()).mkdir("Existing");
    QFile::setPermissions(folder.filePath("Existing"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    const unsigned existingMode = posixMode(folder.filePath("Existing"));

    const auto bytes = PrivateJSONFile::encode(Note {"hi"});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, R"({"text":"hi","version":1})");
    PrivateJSONFile::write(*bytes, folder.filePath("Existing/Knowledge/Deep/knowledge.json"), true);

    EXPECT_EQ(folder.readFile("Existing/Knowledge/Deep/knowledge.json"), *bytes);
    EXPECT_EQ(posixMode(folder.filePath("Existing/Knowledge/Deep/knowledge.json")), 0600u);
    EXPECT_EQ(posixMode(folder.filePath("Existing/Knowledge")), 0700u);
    EXPECT_EQ(posixMode(folder.filePath("Existing/Knowledge/Deep")), 0700u);
    EXPECT_EQ(posixMode(folder.filePath("Existing")), existingMode);

    // Rewriting replaces the whole file and leaves no temporary file behind.
    PrivateJSONFile::write("{}", folder.filePath("Existing/Knowledge/Deep/knowledge.json"), false);
    EXPECT_EQ(folder.readFile("Existing/Knowledge/Deep/knowledge.json"), "{}");
    EXPECT_EQ(folder.entries("Existing/Knowledge/Deep"), QStringList {"knowledge.json"});
}

TEST(PrivateJSONFile, WriteFailureIsThrown)
{
    TemporaryFolder folder;
    folder.writeFile("blocker", "a file where a folder should be");
    EXPECT_THROW(PrivateJSONFile::write("{}", folder.filePath("blocker/inside.json"), false),
                 PrivateJSONFile::WriteError);
}

TEST(PrivateJSONFile, QuarantineCutsTheFractionOfTheSeconds)
{
    TemporaryFolder folder;
    folder.writeFile("suggestions.json", "{nope");
    const auto moment = QDateTime::fromMSecsSinceEpoch(1'700'000'000'900, Qt::UTC);

    PrivateJSONFile::quarantine(folder.filePath("suggestions.json"), moment);

    EXPECT_EQ(folder.entries(), QStringList {"suggestions.unreadable-1700000000.json"});
    EXPECT_EQ(folder.readFile("suggestions.unreadable-1700000000.json"), "{nope");
}

TEST(PrivateJSONFile, QuarantineLeavesTheFileWhenTheNameIsTaken)
{
    TemporaryFolder folder;
    folder.writeFile("knowledge.json", "new");
    folder.writeFile("knowledge.unreadable-5.json", "old");

    PrivateJSONFile::quarantine(folder.filePath("knowledge.json"), QDateTime::fromSecsSinceEpoch(5, Qt::UTC));

    EXPECT_EQ(folder.readFile("knowledge.json"), "new");
    EXPECT_EQ(folder.readFile("knowledge.unreadable-5.json"), "old");
}
