#include "Services/Learning/LearningTestValues.h"
#include "Services/Learning/PromptHistoryDocument.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Support/StoredDates.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/PrivateJSONFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString fileName = QStringLiteral("Learning/prompt-history.json");
const LearningScope documentEnglish(InterfaceSurface::document, QStringLiteral("en"));
const auto defaultTarget = PromptRevisionTarget::defaultInstruction();

QDateTime at(double seconds)
{
    return storedDate(seconds);
}

LLMAppPromptRule rule(const QString& bundleIdentifier, const QString& applicationName, const QString& prompt)
{
    LLMAppPromptRule rule;
    rule.bundleIdentifier = bundleIdentifier;
    rule.applicationName = applicationName;
    rule.prompt = prompt;
    return rule;
}

LLMPostProcessingConfiguration configuration(const QString& defaultPrompt, std::vector<LLMAppPromptRule> rules = {})
{
    LLMPostProcessingConfiguration configuration;
    configuration.defaultPrompt = defaultPrompt;
    configuration.appRules = std::move(rules);
    return configuration;
}

std::vector<PromptRevisionSource> sources(const std::vector<PromptRevision>& revisions)
{
    std::vector<PromptRevisionSource> result;
    for (const auto& revision : revisions) {
        result.push_back(revision.source);
    }
    return result;
}

std::vector<QString> texts(const std::vector<PromptRevision>& revisions)
{
    std::vector<QString> result;
    for (const auto& revision : revisions) {
        result.push_back(revision.text);
    }
    return result;
}

// The files a store set aside in the folder's "Learning".
QStringList setAside(const TemporaryFolder& folder)
{
    return folder.entries("Learning").filter(QRegularExpression(R"(^prompt-history\.unreadable-\d+\.json$)"));
}

class PromptHistoryStoreTest : public ::testing::Test {
protected:
    std::optional<PromptHistoryDocument> storedDocument() const
    {
        if (!folder.exists(fileName)) {
            return std::nullopt;
        }
        return Json::parse(folder.readFile(fileName))->get<PromptHistoryDocument>();
    }

    TemporaryFolder folder;
};

}

TEST_F(PromptHistoryStoreTest, SeedingAddsAStartingVersionForEachInstructionOnce)
{
    PromptHistoryStore store(folder.filePath(fileName));
    const auto settings = configuration(
        "Default.", {rule("com.example.mail", "Mail", "Be formal."), rule("com.example.chat", "Chat", "Be brief.")});

    store.seed(settings, at(100));
    ASSERT_EQ(store.revisions().size(), 3u);
    EXPECT_EQ(sources(store.revisions()), std::vector(3, PromptRevisionSource::saved));
    EXPECT_EQ(store.revisions()[0].target, defaultTarget);
    EXPECT_FALSE(store.revisions()[0].applicationName);
    EXPECT_EQ(store.revisions()[1].target, PromptRevisionTarget::appInstruction("com.example.mail"));
    EXPECT_EQ(store.revisions()[1].applicationName, "Mail");
    EXPECT_EQ(store.revisions()[2].text, "Be brief.");
    EXPECT_EQ(store.revisions()[2].date, at(100));

    QSignalSpy changes(&store, &PromptHistoryStore::revisionsChanged);
    store.seed(configuration("Changed default."), at(200));
    store.record(settings, at(300));
    EXPECT_EQ(store.revisions().size(), 3u) << "seeding fills gaps only, and saving what is seeded adds nothing";
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(PromptHistoryStoreTest, EditsInQuickSuccessionMergeIntoOneRevision)
{
    PromptHistoryStore store(std::nullopt);
    store.record(configuration("One."), at(0));
    store.record(configuration("Two."), at(10));
    store.record(configuration("Three."), at(70));
    ASSERT_EQ(sources(store.revisions()), (std::vector {PromptRevisionSource::saved, PromptRevisionSource::edited}));
    EXPECT_EQ(store.revisions()[1].text, "Three.");
    EXPECT_EQ(store.revisions()[1].date, at(70));
    const QUuid editID = store.revisions()[1].id;

    store.record(configuration("Four."), at(190));
    ASSERT_EQ(store.revisions().size(), 3u) << "120 seconds apart is no longer the same edit";
    EXPECT_EQ(store.revisions()[1].id, editID);
    EXPECT_EQ(texts(store.revisions()), (std::vector<QString> {"One.", "Three.", "Four."}));

    store.record(configuration("Five."), at(100)); // a clock set back counts as within
    EXPECT_EQ(texts(store.revisions()), (std::vector<QString> {"One.", "Three.", "Five."}));
}

TEST_F(PromptHistoryStoreTest, AnEditRightAfterASavedOrRestoredRevisionIsANewRevision)
{
    PromptHistoryStore store(std::nullopt);
    store.record(configuration("One."), at(0));
    store.record(configuration("Two."), at(30));
    EXPECT_EQ(sources(store.revisions()), (std::vector {PromptRevisionSource::saved, PromptRevisionSource::edited}));

    EXPECT_EQ(store.restore(store.revisions()[0], at(300)), "One.");
    store.record(configuration("Three."), at(330));
    EXPECT_EQ(sources(store.revisions()),
              (std::vector {PromptRevisionSource::saved, PromptRevisionSource::edited, PromptRevisionSource::restored,
                            PromptRevisionSource::edited}));
    EXPECT_EQ(texts(store.revisions()), (std::vector<QString> {"One.", "Two.", "One.", "Three."}));
}

TEST_F(PromptHistoryStoreTest, AppRulesShareAHistoryByTrimmedLowerCasedIdentifier)
{
    PromptHistoryStore store(std::nullopt);
    auto disabled = rule("  Com.Example.Mail\n", "Mail", " Be formal. ");
    disabled.isEnabled = false;
    store.seed(
        configuration("Default.",
                      {rule(" \t", "Nothing", "Ignored."), disabled, rule("com.example.mail", "Mail 2", "Be brief.")}),
        at(0));

    const auto mail = PromptRevisionTarget::appInstruction("com.example.mail");
    ASSERT_EQ(store.revisions().size(), 2u) << "a blank identifier yields nothing";
    EXPECT_EQ(store.latest(mail)->text, " Be formal. ") << "seeding keeps the first rule's text, untrimmed";

    store.record(configuration("Default.", {disabled, rule("COM.EXAMPLE.MAIL", "Mail 2", "Be brief.")}), at(500));
    EXPECT_EQ(store.latest(mail)->text, "Be brief.") << "after a save the later rule's text is the latest";
    EXPECT_EQ(store.latest(mail)->applicationName, "Mail 2");
    EXPECT_EQ(store.revisions(mail).size(), 2u);
}

TEST_F(PromptHistoryStoreTest, EachTargetKeepsItsFortyLatestRevisions)
{
    PromptHistoryStore store(std::nullopt);
    const auto mailRule = rule("com.example.mail", "Mail", "Mail 0");
    store.seed(configuration("Default 0", {mailRule}), at(0));
    for (int index = 1; index < 40; ++index) {
        store.record(configuration(QStringLiteral("Default %1").arg(index), {mailRule}), at(index * 200));
    }
    ASSERT_EQ(store.revisions(defaultTarget).size(), 40u);
    EXPECT_EQ(store.revisions().front().text, "Default 0");

    store.record(configuration("Default 40", {mailRule}), at(40 * 200));
    const auto defaults = store.revisions(defaultTarget);
    ASSERT_EQ(defaults.size(), 40u);
    EXPECT_EQ(defaults.back().text, "Default 1") << "the first stored revision of the target went";
    EXPECT_EQ(defaults.front().text, "Default 40");
    EXPECT_EQ(store.revisions(PromptRevisionTarget::appInstruction("com.example.mail")).size(), 1u);
    EXPECT_EQ(store.revisions()[0].text, "Mail 0") << "other targets keep theirs, in place";
}

TEST_F(PromptHistoryStoreTest, RevisionsOfATargetComeNewestFirst)
{
    PromptHistoryStore store(std::nullopt);
    store.record(configuration("Old."), at(1000));
    store.record(configuration("Older date."), at(500)); // added later, dated earlier
    store.restore(store.revisions()[0], at(1000));
    store.recordLearned(chatEnglish, "Short.", std::nullopt, std::nullopt, at(2000));

    EXPECT_EQ(texts(store.revisions(defaultTarget)), (std::vector<QString> {"Old.", "Old.", "Older date."}));
    EXPECT_EQ(sources(store.revisions(defaultTarget)),
              (std::vector {PromptRevisionSource::saved, PromptRevisionSource::restored, PromptRevisionSource::edited}))
        << "equal dates keep the order they were added in";
    EXPECT_EQ(store.latest(defaultTarget)->source, PromptRevisionSource::restored);
    EXPECT_FALSE(store.latest(PromptRevisionTarget::appInstruction("com.example.mail")));
}

TEST_F(PromptHistoryStoreTest, RestoringTheCurrentInstructionChangesNothing)
{
    PromptHistoryStore store(folder.filePath(fileName));
    const auto settings = configuration("One.", {rule("com.example.mail", "Mail", "Be formal.")});
    store.seed(settings, at(0));
    store.flush();
    const QByteArray written = folder.readFile(fileName);

    QSignalSpy changes(&store, &PromptHistoryStore::revisionsChanged);
    EXPECT_EQ(store.restore(store.revisions()[1], at(100)), "Be formal.");
    store.record(settings, at(200));
    EXPECT_EQ(store.revisions().size(), 2u);
    EXPECT_EQ(changes.count(), 0);
    store.flush();
    EXPECT_EQ(folder.readFile(fileName), written);

    // An instruction trimmed away or removed meanwhile comes back like any other.
    auto gone = store.revisions()[1];
    gone.target = PromptRevisionTarget::appInstruction("com.example.gone");
    store.restore(gone, at(300));
    EXPECT_EQ(store.latest(gone.target)->source, PromptRevisionSource::restored);
    EXPECT_EQ(store.latest(gone.target)->applicationName, "Mail");
}

TEST_F(PromptHistoryStoreTest, LearnedStylesAreKeptWhenTheirTextChanges)
{
    PromptHistoryStore store(std::nullopt);
    StyleProfile profile(chatEnglish, at(5));
    profile.refinementKept = 2;

    store.recordLearned(chatEnglish, "Short and plain.", std::nullopt, std::nullopt, at(10));
    store.recordLearned(chatEnglish, "Short and plain.", profile, std::vector<QString> {"Be brief."}, at(20));
    ASSERT_EQ(store.revisions().size(), 1u) << "a changed profile or guide alone records nothing";
    const auto first = store.revisions()[0];
    EXPECT_EQ(first.source, PromptRevisionSource::learned);
    EXPECT_EQ(first.target, PromptRevisionTarget::learnedStyle(chatEnglish));
    EXPECT_EQ(first.profile, StyleProfile(chatEnglish, at(10))) << "no profile keeps the scope's empty one";
    EXPECT_FALSE(first.guide);
    EXPECT_FALSE(first.applicationName);

    store.recordLearned(chatEnglish, "Longer.", profile, std::vector<QString> {}, at(30));
    store.recordLearned(documentEnglish, "Short and plain.", std::nullopt, std::nullopt, at(40));
    ASSERT_EQ(store.revisions().size(), 3u);
    EXPECT_EQ(store.revisions()[1].profile, profile);
    EXPECT_EQ(store.revisions()[1].guide, std::vector<QString> {});

    store.restore(store.revisions()[1], at(50));
    ASSERT_EQ(store.revisions().size(), 4u) << "a learned style is restored even when it is the current one";
    EXPECT_EQ(store.revisions()[3].source, PromptRevisionSource::restored);
    EXPECT_EQ(store.revisions()[3].profile, profile);
    EXPECT_EQ(store.revisions()[3].guide, std::vector<QString> {});
}

TEST_F(PromptHistoryStoreTest, RemovingLearnedStylesKeepsTheInstructions)
{
    {
        PromptHistoryStore store(folder.filePath(fileName));
        store.seed(configuration("One."), at(0));
        store.recordLearned(chatEnglish, "Short.", std::nullopt, std::nullopt, at(10));
        store.recordLearned(documentEnglish, "Long.", std::nullopt, std::nullopt, at(20));
        store.record(configuration("Two."), at(30));

        store.removeLearned();
        EXPECT_EQ(texts(store.revisions()), (std::vector<QString> {"One.", "Two."}));
        store.flush();
        EXPECT_EQ(storedDocument()->revisions, store.revisions());
    }
    {
        TemporaryFolder empty;
        PromptHistoryStore store(empty.filePath(fileName));
        QSignalSpy changes(&store, &PromptHistoryStore::revisionsChanged);
        store.removeLearned();
        store.flush();
        EXPECT_FALSE(empty.exists(fileName)) << "nothing removed, nothing written";
        EXPECT_EQ(changes.count(), 0);
    }
}

TEST_F(PromptHistoryStoreTest, MissingAppInstructionsAreTheLatestOfEachRemovedAppInNumericNameOrder)
{
    PromptHistoryStore store(std::nullopt);
    store.seed(
        configuration("Default.",
                      {rule("com.example.mail10", "Mail 10", "Ten."), rule("com.example.mail2", "mail 2", "Two."),
                       rule("com.example.kept", "Kept", "Stays."), rule("com.example.nameless", "", "No name.")}),
        at(0));
    store.record(configuration("Default.",
                               {rule("com.example.mail10", "Mail 10", "Ten, edited."),
                                rule("com.example.mail2", "mail 2", "Two."), rule("com.example.kept", "Kept", "Stays."),
                                rule("com.example.nameless", "", "No name.")}),
                 at(500));

    const auto remaining = configuration("Default.", {rule(" COM.EXAMPLE.KEPT ", "Kept", "Stays.")});
    const auto missing = store.missingAppInstructions(remaining);
    EXPECT_EQ(texts(missing), (std::vector<QString> {"No name.", "Two.", "Ten, edited."}));
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_EQ(missing[2].date, at(500)) << "one revision per app: the one with the latest date";

    store.restore(store.revisions()[1], at(400)); // the latest added, but not the latest date
    EXPECT_EQ(store.missingAppInstructions(remaining)[2].text, "Ten, edited.");
}

TEST_F(PromptHistoryStoreTest, ChangesAreWrittenOnceAQuietSecondHasPassed)
{
    PromptHistoryStore store(folder.filePath(fileName));
    store.seed(configuration("One."), at(0));
    store.record(configuration("Two."), at(10));
    EXPECT_FALSE(folder.exists(fileName));

    ASSERT_TRUE(QTest::qWaitFor([&] { return folder.exists(fileName); }, 5000));
    store.flush();
    const auto document = storedDocument();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->version, 1);
    EXPECT_EQ(document->revisions, store.revisions());
    EXPECT_EQ(posixMode(folder.filePath(fileName)), 0600u);
    EXPECT_EQ(posixMode(folder.filePath("Learning")), 0700u);

    PromptHistoryStore reopened(folder.filePath(fileName));
    EXPECT_EQ(reopened.revisions(), store.revisions());
}

TEST_F(PromptHistoryStoreTest, AnOlderDocumentIsReadAndWrittenBackAsTheCurrentVersion)
{
    PromptRevision kept {
        .id = QUuid::createUuid(),
        .target = defaultTarget,
        .date = at(5),
        .text = "Kept.",
        .source = PromptRevisionSource::saved,
    };
    folder.writeFile(fileName, Json::dump({{"version", 0}, {"revisions", {kept}}}));

    PromptHistoryStore store(folder.filePath(fileName));
    ASSERT_EQ(store.revisions(), std::vector {kept});
    store.record(configuration("Changed."), at(500));
    store.flush();
    EXPECT_EQ(storedDocument()->version, 1);
    EXPECT_EQ(texts(storedDocument()->revisions), (std::vector<QString> {"Kept.", "Changed."}));
}

TEST_F(PromptHistoryStoreTest, AFileItMustNotChangeIsLeftAloneForTheRun)
{
    const std::pair<const char*, QByteArray> files[] = {
        {"newer version", R"({"version":2,"revisions":[{"whatever":true}]})"},
        {"newer version without revisions", R"({"version":2})"},
    };
    for (const auto& [what, bytes] : files) {
        TemporaryFolder own;
        own.writeFile(fileName, bytes);
        PromptHistoryStore store(own.filePath(fileName));
        EXPECT_TRUE(store.revisions().empty()) << what;

        store.seed(configuration("One."), at(0));
        store.record(configuration("Two."), at(500));
        EXPECT_EQ(store.revisions().size(), 2u) << "changes are kept in memory";
        store.flush();
        QTest::qWait(1200);
        EXPECT_EQ(own.readFile(fileName), bytes) << what;
        EXPECT_EQ(own.entries("Learning"), QStringList {"prompt-history.json"}) << what;
    }

    // A folder where the file should be cannot be read.
    QDir().mkpath(folder.filePath(fileName));
    PromptHistoryStore store(folder.filePath(fileName));
    store.seed(configuration("One."), at(0));
    store.flush();
    EXPECT_TRUE(QFileInfo(folder.filePath(fileName)).isDir());
    EXPECT_TRUE(setAside(folder).isEmpty());
}

TEST_F(PromptHistoryStoreTest, AFileThatDoesNotDecodeIsSetAsideAndTheHistoryStartsAfresh)
{
    const std::pair<const char*, QByteArray> files[] = {
        {"not JSON", "{\"version\": 1, \"revis"},
        {"without a version", R"({"revisions":[]})"},
        {"with an unknown source",
         R"({"version":1,"revisions":[{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","date":1,"text":"",)"
         R"("source":"imported","target":{"defaultInstruction":{}}}]})"},
    };
    for (const auto& [what, bytes] : files) {
        TemporaryFolder own;
        own.writeFile(fileName, bytes);
        PromptHistoryStore store(own.filePath(fileName));
        EXPECT_TRUE(store.revisions().empty()) << what;
        const QStringList aside = setAside(own);
        ASSERT_EQ(aside.size(), 1) << what;
        EXPECT_FALSE(own.exists(fileName)) << what;
        EXPECT_EQ(own.readFile("Learning/" + aside[0]), bytes) << what;

        store.seed(configuration("One."), at(0));
        store.flush();
        EXPECT_EQ(own.entries("Learning").size(), 2) << what;
        EXPECT_EQ(PrivateJSONFile::load<PromptHistoryDocument>(own.filePath(fileName), 1).value->revisions,
                  store.revisions())
            << what;
    }
}
