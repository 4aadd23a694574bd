#include "Utilities/Json.h"

#include <gtest/gtest.h>

namespace {

struct Entry {
    QString name;
    int weight = 5;
    std::optional<QUrl> link;
    std::vector<QUuid> ids;
};

void from_json(const Json::json& j, Entry& entry)
{
    entry.name = j.at("name").get<QString>();
    entry.weight = Json::field(j, "weight", 5);
    entry.link = Json::optionalField<QUrl>(j, "link");
    entry.ids = Json::lossyArray<QUuid>(j, "ids");
}

}

TEST(Json, QtValuesRoundTrip)
{
    const QUuid id = QUuid::fromString(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(978'307'200'000 + 1'500, Qt::UTC);
    const Json::json j = {{"id", id},
                          {"date", date},
                          {"url", QUrl("https://example.com/a?b=c")},
                          {"text", QStringLiteral("snø ❄️")},
                          {"none", std::optional<int>()}};

    EXPECT_EQ(j["id"], "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_DOUBLE_EQ(j["date"].get<double>(), 1.5); // seconds since 2001
    EXPECT_TRUE(j["none"].is_null());

    const auto back = Json::parse(Json::dump(j));
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["id"].get<QUuid>(), id);
    EXPECT_EQ((*back)["date"].get<QDateTime>(), date);
    EXPECT_EQ((*back)["url"].get<QUrl>(), QUrl("https://example.com/a?b=c"));
    EXPECT_EQ((*back)["text"].get<QString>(), QStringLiteral("snø ❄️"));
    EXPECT_EQ((*back)["none"].get<std::optional<int>>(), std::nullopt);
    EXPECT_THROW(Json::json(true).get<QDateTime>(), Json::json::exception) << "a flag is no number of seconds";
    EXPECT_THROW(Json::json("1.5").get<QDateTime>(), Json::json::exception);
}

TEST(Json, DumpIsCompactWithSortedKeys)
{
    EXPECT_EQ(Json::dump({{"b", 1}, {"a", {{"d", 2}, {"c", 3}}}}), R"({"a":{"c":3,"d":2},"b":1})");
}

TEST(Json, LenientFieldsTakeDefaultsAndDropUnreadableElements)
{
    const auto entry = Json::json::parse(R"({"name":"x","weight":null,
        "ids":["6BA7B810-9DAD-11D1-80B4-00C04FD430C8", 7, "not-a-uuid", "6ba7b811-9dad-11d1-80b4-00c04fd430c8"]})")
                           .get<Entry>();
    EXPECT_EQ(entry.weight, 5);
    EXPECT_EQ(entry.link, std::nullopt);
    EXPECT_EQ(entry.ids.size(), 2u);
}

TEST(Json, PresentFieldsOfTheWrongTypeFailTheRecord)
{
    for (const char* text : {R"({"name":"x","weight":"heavy"})", R"({"name":"x","link":3})",
                             R"({"name":"x","link":"not a url ::"})", R"({"name":"x","ids":{}})"}) {
        EXPECT_THROW(Json::json::parse(text).get<Entry>(), Json::json::exception) << text;
    }
    EXPECT_EQ(Json::parse("{broken"), std::nullopt);
}

TEST(Json, DocumentsNestedDeeperThanTheLimitAreRefused)
{
    const auto nested = [](int depth, const QByteArray& open, const QByteArray& inner, const QByteArray& close) {
        return open.repeated(depth) + inner + close.repeated(depth);
    };
    const struct {
        QByteArray text;
        bool readable;
    } cases[] = {
        {nested(Json::maximumNesting, "[", "1", "]"), true},
        {nested(Json::maximumNesting + 1, "[", "", "]"), false},
        {nested(Json::maximumNesting - 1, "{\"a\":", "[]", "}"), true},
        {nested(Json::maximumNesting, "{\"a\":", "{}", "}"), false},
        {"{\"a\":" + nested(100000, "[", "", "]") + ",\"b\":1}", false},
    };
    for (const auto& [text, readable] : cases) {
        EXPECT_EQ(Json::parse(text).has_value(), readable) << text.size() << " bytes";
    }
}

TEST(Json, FieldsRefuseConversionsAStrictReaderWouldNot)
{
    const auto object = Json::json::parse(R"({"flag":1,"count":true,"fraction":30.5,"huge":18446744073709551615,
        "negative":-1,"whole":30,"ratio":2})");
    EXPECT_THROW(Json::field(object, "flag", false), Json::json::exception);
    EXPECT_THROW(Json::field<qint64>(object, "count", 0), Json::json::exception);
    EXPECT_THROW(Json::field<qint64>(object, "fraction", 0), Json::json::exception);
    EXPECT_THROW(Json::field<qint64>(object, "huge", 0), Json::json::exception);
    EXPECT_THROW(Json::field<unsigned>(object, "negative", 0u), Json::json::exception);
    EXPECT_EQ(Json::field<qint64>(object, "whole", 0), 30);
    EXPECT_DOUBLE_EQ(Json::field(object, "ratio", 0.0), 2.0);
}

TEST(Json, UuidsReadOnlyInTheirStandardTextForm)
{
    struct Case {
        const char* text;
        std::optional<QUuid> expected;
    };
    const QUuid sample = QUuid::fromString(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    const Case cases[] = {
        {"00000000-0000-0000-0000-000000000000", QUuid()},
        {"6BA7B810-9DAD-11D1-80B4-00C04FD430C8", sample},
        {"6ba7b810-9dad-11d1-80b4-00c04fd430c8", sample},
        {"{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}", std::nullopt},
        {"6BA7B810-9DAD-11D1-80B4-00C04FD430C8 and more", std::nullopt},
        {"6BA7B810-9DAD-11D1-80B4-00C04FD430C8}", std::nullopt},
        {" 6BA7B810-9DAD-11D1-80B4-00C04FD430C8", std::nullopt},
        {"6BA7B8109DAD11D180B400C04FD430C8", std::nullopt},
        {"6BA7B810-9DAD-11D1-80B4-00C04FD430CG", std::nullopt},
        {"6BA7B810-9DAD-11D1-80B4_00C04FD430C8", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const Json::json text = c.text;
        if (c.expected) {
            EXPECT_EQ(text.get<QUuid>(), *c.expected) << c.text;
        } else {
            EXPECT_THROW(text.get<QUuid>(), Json::json::exception) << c.text;
        }
    }
    EXPECT_EQ(Json::json(QUuid()), "00000000-0000-0000-0000-000000000000");
}
