#include "Services/Learning/LearningTestValues.h"
#include "Services/Learning/PromptHistoryDocument.h"
#include "Support/JsonReads.h"
#include "Support/StoredDates.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/PrivateJSONFile.h"

#include <gtest/gtest.h>

namespace {

const QUuid someID = QUuid::fromString(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));

PromptRevision plainRevision()
{
    return PromptRevision {
        .id = someID,
        .target = PromptRevisionTarget::defaultInstruction(),
        .date = storedDate(10.5),
        .text = QStringLiteral("Fix the grammar."),
        .source = PromptRevisionSource::saved,
    };
}

Json::json plainRevisionJson()
{
    return Json::json {
        {"id", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8"},
        {"target", {{"defaultInstruction", Json::json::object()}}},
        {"date", 10.5},
        {"text", "Fix the grammar."},
        {"source", "saved"},
    };
}

}

TEST(PromptRevisionDocument, SourcesAreStoredByNameAndShownByDisplayName)
{
    const std::tuple<PromptRevisionSource, const char*, const char*> sources[] = {
        {PromptRevisionSource::saved, "saved", "Starting version"},
        {PromptRevisionSource::edited, "edited", "Your edit"},
        {PromptRevisionSource::restored, "restored", "Restored"},
        {PromptRevisionSource::learned, "learned", "Learned"},
    };
    ASSERT_EQ(std::size(sources), allPromptRevisionSources.size());
    for (std::size_t index = 0; index < std::size(sources); ++index) {
        const auto& [source, stored, shown] = sources[index];
        EXPECT_EQ(allPromptRevisionSources[index], source) << "the cases keep their order";
        EXPECT_EQ(Json::json(source), stored);
        EXPECT_EQ(Json::json(stored).get<PromptRevisionSource>(), source);
        EXPECT_EQ(displayName(source), QString::fromUtf8(shown));
    }
    EXPECT_FALSE(reads<PromptRevisionSource>("Saved"));
}

TEST(PromptRevisionDocument, TargetsHaveOneCaseKeyEach)
{
    const std::pair<PromptRevisionTarget, const char*> targets[] = {
        {PromptRevisionTarget::defaultInstruction(), R"({"defaultInstruction":{}})"},
        {PromptRevisionTarget::appInstruction("com.example.mail"),
         R"({"appInstruction":{"bundleIdentifier":"com.example.mail"}})"},
        {PromptRevisionTarget::learnedStyle(chatEnglish),
         R"({"learnedStyle":{"_0":{"language":"en","surface":"chat"}}})"},
    };
    for (const auto& [target, stored] : targets) {
        EXPECT_EQ(Json::dump(target), QByteArray(stored));
        EXPECT_EQ(Json::parse(stored)->get<PromptRevisionTarget>(), target) << stored;
    }
}

TEST(PromptRevisionDocument, TargetsReadOnlyWithExactlyOneCaseKey)
{
    const std::pair<const char*, bool> cases[] = {
        {R"({"defaultInstruction":{},"note":1})", true},
        {R"({"appInstruction":{"bundleIdentifier":"a","extra":true}})", true},
        {R"({"learnedStyle":{"_0":{"language":"EN ","surface":"document"}}})", true},
        {R"({"defaultInstruction":{},"appInstruction":{"bundleIdentifier":"a"}})", false},
        {R"({})", false},
        {R"({"note":{}})", false},
        {R"("defaultInstruction")", false},
        {R"({"defaultInstruction":true})", false},
        {R"({"appInstruction":{}})", false},
        {R"({"appInstruction":{"bundleIdentifier":7}})", false},
        {R"({"learnedStyle":{"scope":{"language":"en","surface":"chat"}}})", false},
        {R"({"learnedStyle":{"_0":{"language":"en","surface":"mail"}}})", false},
    };
    for (const auto& [stored, readable] : cases) {
        EXPECT_EQ(reads<PromptRevisionTarget>(*Json::parse(stored)), readable) << stored;
    }
    try {
        (void)Json::parse(R"({"defaultInstruction":{},"learnedStyle":{}})")->get<PromptRevisionTarget>();
        FAIL() << "two case keys must not read";
    } catch (const Json::json::exception& error) {
        EXPECT_NE(std::string(error.what()).find("Invalid number of keys found, expected one."), std::string::npos);
    }
    EXPECT_EQ(Json::parse(R"({"learnedStyle":{"_0":{"language":"EN ","surface":"document"}}})")
                  ->get<PromptRevisionTarget>()
                  .learned()
                  ->scope.language,
              "EN ")
        << "a stored language is taken as it is";
}

TEST(PromptRevisionDocument, ARevisionWithoutOptionalsLeavesTheirKeysOut)
{
    EXPECT_EQ(Json::json(plainRevision()), plainRevisionJson());
    EXPECT_EQ(plainRevisionJson().get<PromptRevision>(), plainRevision());

    auto withNulls = plainRevisionJson();
    withNulls["applicationName"] = nullptr;
    withNulls["profile"] = nullptr;
    withNulls["guide"] = nullptr;
    EXPECT_EQ(withNulls.get<PromptRevision>(), plainRevision());
}

TEST(PromptRevisionDocument, ObjectsAreWrittenWithSortedKeys)
{
    auto revision = plainRevision();
    revision.target = PromptRevisionTarget::appInstruction("com.example.mail");
    revision.source = PromptRevisionSource::edited;
    revision.applicationName = QStringLiteral("Mail");

    const auto bytes = PrivateJSONFile::encode(PromptHistoryDocument {1, {revision}});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes,
              QByteArray(R"({"revisions":[{"applicationName":"Mail","date":10.5,)"
                         R"("id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","source":"edited",)"
                         R"("target":{"appInstruction":{"bundleIdentifier":"com.example.mail"}},)"
                         R"("text":"Fix the grammar."}],"version":1})"));
}

TEST(PromptRevisionDocument, ALearnedStyleKeepsItsProfileAndAnEmptyGuide)
{
    StyleProfile profile(chatEnglish, storedDate(3));
    profile.traits.emplace(QStringLiteral("finalPeriod"), TraitEstimate(storedDate(2)));
    profile.refinementKept = 1.5;

    auto revision = plainRevision();
    revision.target = PromptRevisionTarget::learnedStyle(chatEnglish);
    revision.source = PromptRevisionSource::learned;
    revision.profile = profile;
    revision.guide = std::vector<QString> {};

    const Json::json stored = revision;
    EXPECT_EQ(stored.at("guide"), Json::json::array());
    const auto readBack = Json::parse(Json::dump(stored))->get<PromptRevision>();
    EXPECT_EQ(readBack, revision);
    ASSERT_TRUE(readBack.guide);
    EXPECT_TRUE(readBack.guide->empty()) << "an empty guide is not the same as none";
}

TEST(PromptRevisionDocument, ReadsStrictly)
{
    const auto changed = [](auto change) {
        auto stored = plainRevisionJson();
        change(stored);
        return stored;
    };
    const std::pair<const char*, Json::json> unreadable[] = {
        {"without an id", changed([](auto& j) { j.erase("id"); })},
        {"with an id in braces", changed([](auto& j) { j["id"] = "{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}"; })},
        {"without a target", changed([](auto& j) { j.erase("target"); })},
        {"with a date as text", changed([](auto& j) { j["date"] = "10.5"; })},
        {"with a Boolean date", changed([](auto& j) { j["date"] = true; })},
        {"without a text", changed([](auto& j) { j.erase("text"); })},
        {"with an unknown source", changed([](auto& j) { j["source"] = "imported"; })},
        {"with a numeric application name", changed([](auto& j) { j["applicationName"] = 3; })},
        {"with a profile lacking a key", changed([](auto& j) {
             j["profile"] = Json::json(StyleProfile(chatEnglish, storedDate(1)));
             j["profile"].erase("refinementUndone");
         })},
        {"with a guide of numbers", changed([](auto& j) {
             j["guide"] = {1, 2};
         })},
        {"with a guide as text", changed([](auto& j) { j["guide"] = "Be brief."; })},
    };
    for (const auto& [what, stored] : unreadable) {
        EXPECT_FALSE(reads<PromptRevision>(stored)) << what;
    }
}

TEST(PromptRevisionDocument, OneBadRevisionMakesTheWholeDocumentUnreadable)
{
    auto badSource = plainRevisionJson();
    badSource["source"] = "imported";
    const std::pair<const char*, Json::json> documents[] = {
        {"one bad revision among good ones", {{"version", 1}, {"revisions", {plainRevisionJson(), badSource}}}},
        {"no version", {{"revisions", Json::json::array()}}},
        {"no revisions", {{"version", 1}}},
        {"revisions that are no list", {{"version", 1}, {"revisions", Json::json::object()}}},
        {"a version as text", {{"version", "1"}, {"revisions", Json::json::array()}}},
    };
    TemporaryFolder folder;
    for (const auto& [what, stored] : documents) {
        folder.writeFile("prompt-history.json", Json::dump(stored));
        EXPECT_EQ(PrivateJSONFile::load<PromptHistoryDocument>(folder.filePath("prompt-history.json"), 1).outcome,
                  LoadOutcome::unreadable)
            << what;
    }

    folder.writeFile("prompt-history.json",
                     Json::dump({{"version", 0}, {"revisions", {plainRevisionJson(), plainRevisionJson()}}}));
    const auto loaded = PrivateJSONFile::load<PromptHistoryDocument>(folder.filePath("prompt-history.json"), 1);
    ASSERT_EQ(loaded.outcome, LoadOutcome::value);
    EXPECT_EQ(loaded.value->revisions, (std::vector {plainRevision(), plainRevision()}));
}
