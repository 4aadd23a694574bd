#include "Models/LearningState.h"
#include "Support/StoredDates.h"

#include <gtest/gtest.h>

namespace {

const char* const itemJson = R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","kind":"correction","heard":"cooper",
    "written":"Kuber","language":"en","origin":"yourEdit","status":"active","evidence":2,"dictations":2,"days":[],
    "confirmations":1,"contradictions":0,"reverts":0,"misfires":0,"firstSeen":10,"lastSeen":10,"updatedAt":10,
    "removedByUser":false})";
const char* const profileJson = R"({"scope":{"surface":"chat","language":"en"},
    "traits":{"finalPeriod":{"present":3,"absent":1,"updatedAt":10}},"refinementKept":0,"refinementUndone":0,
    "updatedAt":10})";

std::optional<LearningState> readState(const std::string& json)
{
    try {
        return Json::json::parse(json).get<LearningState>();
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
}

}

TEST(LearningState, AnEmptyObjectReadsAsANewDocument)
{
    const auto state = readState("{}");
    ASSERT_TRUE(state);
    EXPECT_EQ(*state, LearningState {});
    EXPECT_EQ(state->version, 1);
    EXPECT_TRUE(state->measured.isEmpty());

    const auto nulls = readState(R"({"version":null,"items":null,"profiles":null,"examples":null,"stats":null,
        "guides":null,"runs":null,"measured":null,"somethingNewer":[1]})");
    ASSERT_TRUE(nulls);
    EXPECT_EQ(*nulls, LearningState {});
}

TEST(LearningState, WritesAllEightKeys)
{
    const Json::json json = LearningState {};
    EXPECT_EQ(json, Json::json::parse(R"({"version":1,"items":[],"profiles":[],"examples":[],"stats":[],"guides":[],
        "runs":[],"measured":{"levels":[],"candidates":{},"candidatePlaces":{},"cleared":false}})"));
}

TEST(LearningState, ListsDropOnlyTheElementsThatCannotBeRead)
{
    std::string second = itemJson;
    second.replace(second.find("cooper"), 6, "noun");
    std::string withoutMisfires = itemJson;
    withoutMisfires.replace(withoutMisfires.find(R"("misfires":0,)"), 13, "");
    std::string unknownStatus = itemJson;
    unknownStatus.replace(unknownStatus.find("active"), 6, "paused");

    const auto state = readState(std::string(R"({"items":[)") + itemJson + ",7," + withoutMisfires + "," + unknownStatus
                                 + "," + second + R"(],
        "stats":[{"id":"0F8E5C1A-2B3D-4E5F-8A9B-1C2D3E4F5A6B","date":5,"words":12,"recognitionEdits":1,"styleEdits":2},
                 {"id":"0F8E5C1A-2B3D-4E5F-8A9B-1C2D3E4F5A6B","date":5,"words":12,"recognitionEdits":1}],
        "guides":[{"scope":{"surface":"chat","language":"en"},"notes":["Short."],"updatedAt":5,
                   "check":{"samples":3,"before":10}},
                  {"scope":{"surface":"chat","language":"en"},"notes":["Shorter."],"updatedAt":6}],
        "runs":[{"scope":{"surface":"chat","language":"en"},"date":5,"outcome":"skipped","detail":""}]})");
    ASSERT_TRUE(state);
    ASSERT_EQ(state->items.size(), 2u);
    EXPECT_EQ(state->items[0].heard, "cooper");
    EXPECT_EQ(state->items[1].heard, "noun");
    EXPECT_EQ(state->stats.size(), 1u) << "an entry without styleEdits is dropped";
    ASSERT_EQ(state->guides.size(), 1u) << "a guide whose check lacks `after` is dropped";
    EXPECT_EQ(state->guides[0].notes, QStringList {QStringLiteral("Shorter.")});
    EXPECT_TRUE(state->runs.empty());
}

TEST(LearningState, OnlyABrokenTopLevelFailsTheRead)
{
    const char* failing[] = {
        R"([])", R"({"version":"1"})", R"({"version":1.5})", R"({"items":{}})", R"({"stats":"none"})", R"({"runs":3})",
    };
    for (const char* json : failing) {
        EXPECT_FALSE(readState(json)) << json;
    }
    const auto zero = readState(R"({"version":0})");
    ASSERT_TRUE(zero);
    EXPECT_EQ(Json::json(*zero)["version"], 0) << "the version is carried as read";
}

TEST(LearningState, AMissingOrSpoiltMeasuredStyleIsMigratedFromTheProfiles)
{
    for (const char* measured : {"", R"(,"measured":7)", R"(,"measured":null)"}) {
        const auto state = readState(std::string(R"({"profiles":[)") + profileJson + "]" + measured + "}");
        ASSERT_TRUE(state) << measured;
        EXPECT_EQ(state->measured, MeasuredStyle::migrating(state->profiles)) << measured;
        EXPECT_EQ(state->measured.levels.size(), 2u) << measured;
    }

    const auto kept = readState(R"({"measured":{"levels":[{"context":{"level":"all"},"lastSeen":3}],
        "cleared":true}})");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->measured.levels.size(), 1u) << "a readable measured style is kept without profiles";
    EXPECT_TRUE(kept->measured.cleared);
}

TEST(LearningState, FindsTheFirstGuideAndRunOfAScope)
{
    const LearningScope chat(InterfaceSurface::chat, QStringLiteral("en"));
    LearningState state;
    EXPECT_FALSE(state.guide(chat));
    state.guides = {StyleGuide {chat, {QStringLiteral("First.")}, storedDate(1), std::nullopt},
                    StyleGuide {chat, {QStringLiteral("Second.")}, storedDate(2), std::nullopt}};
    state.runs = {StyleLearningRun {chat, storedDate(3), StyleLearningOutcome::unchanged, QStringLiteral("Same.")}};
    EXPECT_EQ(state.guide(chat)->notes, QStringList {QStringLiteral("First.")});
    EXPECT_EQ(state.run(chat)->outcome, StyleLearningOutcome::unchanged);

    LearningScope upper = chat;
    upper.language = QStringLiteral("EN");
    EXPECT_FALSE(state.guide(upper)) << "the language text must be identical";
    EXPECT_FALSE(state.run(LearningScope(InterfaceSurface::document, QStringLiteral("en"))));
}

TEST(LearningState, ComparesEveryMemberAndRoundTrips)
{
    LearningState state;
    EXPECT_EQ(state, LearningState {});
    state.stats.push_back(CorrectionStatsEntry {QUuid::createUuid(), storedDate(9), 10, 1, 0});
    EXPECT_NE(state, LearningState {});

    state.items.push_back(Json::json::parse(itemJson).get<LearnedItem>());
    state.profiles.push_back(Json::json::parse(profileJson).get<StyleProfile>());
    state.measured = MeasuredStyle::migrating(state.profiles);
    const Json::json json = state;
    EXPECT_EQ(json.get<LearningState>(), state);
}
