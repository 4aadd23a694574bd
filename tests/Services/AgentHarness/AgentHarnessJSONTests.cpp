#include "Services/AgentHarness/AgentHarnessJSON.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

std::optional<QByteArray> roundTrip(const char* text)
{
    const auto value = AgentHarnessJSON::fromData(QByteArray(text));
    return value ? value->serialized() : std::nullopt;
}

}

TEST(AgentHarnessJSON, ReadsAndWritesEachKind)
{
    const std::pair<const char*, std::optional<QByteArray>> cases[] = {
        {"true", "true"},
        {"1", "1"},
        {"1.0", "1"},
        {"0.5", "0.5"},
        {"1e20", "1e+20"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"\"a/b\"", "\"a/b\""},
        {"null", "null"},
        {"{\"a\": [1, 2.5, {\"b\": null}], \"c\": \"x\"}", "{\"a\":[1,2.5,{\"b\":null}],\"c\":\"x\"}"},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"not json", std::nullopt},
        {"{\"a\":1} trailing", std::nullopt},
    };
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(roundTrip(text), written) << text;
    }
    EXPECT_EQ(AgentHarnessJSON::fromData("true")->kind(), AgentHarnessJSON::Kind::boolean);
    EXPECT_EQ(AgentHarnessJSON::fromData("1"), AgentHarnessJSON(1));
    EXPECT_EQ(AgentHarnessJSON::fromData("1.0"), AgentHarnessJSON(1));
    EXPECT_EQ(AgentHarnessJSON(42).serialized(), QByteArray("42"));
}

TEST(AgentHarnessJSON, IntegersOnlyWithinSixtyFourBits)
{
    EXPECT_EQ(AgentHarnessJSON::fromData("9223372036854775807")->intValue(), std::nullopt); // read as 2^63
    EXPECT_EQ(AgentHarnessJSON::fromData("9223372036854775807")->serialized(), QByteArray("9.223372036854776e+18"));
    EXPECT_EQ(AgentHarnessJSON::fromData("-9223372036854775808")->intValue(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(AgentHarnessJSON(1e20).intValue(), std::nullopt);
    EXPECT_EQ(AgentHarnessJSON(0.5).intValue(), std::nullopt);
    EXPECT_EQ(AgentHarnessJSON(-3.0).intValue(), -3);
    EXPECT_EQ(AgentHarnessJSON("7").intValue(), std::nullopt);
    EXPECT_EQ(AgentHarnessJSON(true).intValue(), std::nullopt);
}

TEST(AgentHarnessJSON, UnwritableValuesGiveNothingWithoutThrowing)
{
    EXPECT_EQ(AgentHarnessJSON(std::nan("")).serialized(), std::nullopt);
    EXPECT_EQ(AgentHarnessJSON::array({1, std::numeric_limits<double>::infinity()}).serialized(), std::nullopt);
    EXPECT_EQ(AgentHarnessJSON(std::string("bad \xff byte")).serialized(), std::nullopt);
    EXPECT_EQ(AgentHarnessJSON::object({{"k", std::string("\xc3")}}).serialized(), std::nullopt);
}

TEST(AgentHarnessJSON, MembersAndKinds)
{
    const auto object = *AgentHarnessJSON::fromData("{\"id\": null, \"list\": [1, \"a\"]}");
    ASSERT_TRUE(object["id"].has_value());
    EXPECT_TRUE(object["id"]->isNull());
    EXPECT_EQ(object["missing"], std::nullopt);
    EXPECT_EQ(object["list"]->arrayValue(), (std::vector<AgentHarnessJSON> {1, "a"}));
    EXPECT_EQ(AgentHarnessJSON::array({1})["0"], std::nullopt);
    EXPECT_EQ(AgentHarnessJSON("text")["0"], std::nullopt);
    EXPECT_EQ(AgentHarnessJSON()["id"], std::nullopt);
    EXPECT_EQ(AgentHarnessJSON("x").arrayValue(), std::nullopt);
    EXPECT_EQ(AgentHarnessJSON(1).stringValue(), std::nullopt);
    EXPECT_EQ(AgentHarnessJSON::object({{"id", 1}, {"id", 2}}), AgentHarnessJSON::object({{"id", 2}}));
}

TEST(AgentHarnessJSON, EqualityKeepsKindsApartAndTextCanonical)
{
    EXPECT_EQ(AgentHarnessJSON(QStringLiteral("caf\u00e9")), AgentHarnessJSON(QStringLiteral("cafe\u0301")));
    EXPECT_EQ(AgentHarnessJSON::object({{"k", QStringLiteral("\u00e9")}}),
              AgentHarnessJSON::object({{"k", QStringLiteral("e\u0301")}}));
    EXPECT_NE(AgentHarnessJSON(1), AgentHarnessJSON(true));
    EXPECT_NE(AgentHarnessJSON(1), AgentHarnessJSON("1"));
    EXPECT_NE(AgentHarnessJSON(true), AgentHarnessJSON("1"));
    EXPECT_EQ(AgentHarnessJSON(0.0), AgentHarnessJSON(-0.0));
    EXPECT_NE(AgentHarnessJSON(std::nan("")), AgentHarnessJSON(std::nan("")));
    EXPECT_NE(AgentHarnessJSON::array({1, 2}), AgentHarnessJSON::array({2, 1}));
    EXPECT_NE(AgentHarnessJSON::object({{"a", 1}}), AgentHarnessJSON::object({{"a", 1}, {"b", 1}}));
    EXPECT_EQ(AgentHarnessJSON(nullptr), AgentHarnessJSON());
}
