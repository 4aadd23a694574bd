#include "Models/LearningSamples.h"
#include "Support/StoredDates.h"

#include <gtest/gtest.h>

namespace {

const QDateTime expiry = storedDate(816'209'600);

std::optional<LearningSamples> readSamples(const char* json)
{
    try {
        return Json::json::parse(json).get<LearningSamples>();
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
}

}

TEST(LearningSample, ContextKeepsItsLimitsInWholeCharacters)
{
    // A flag is two code points and four UTF-16 units, yet one character.
    const QString flag = QStringLiteral("🇳🇴");
    const SampleContext context(QStringLiteral("x") + flag.repeated(4999), QStringLiteral("y") + flag.repeated(2999),
                                flag.repeated(6001), QStringLiteral("  ") + flag.repeated(200) + QStringLiteral("\n"),
                                expiry);
    EXPECT_EQ(context.before, flag.repeated(4000)) << "the last 4000 characters before the cursor";
    EXPECT_EQ(context.after, QStringLiteral("y") + flag.repeated(1999)) << "the first 2000 after it";
    EXPECT_EQ(context.nearby, flag.repeated(6000));
    EXPECT_EQ(context.window, flag.repeated(160)) << "trimmed, then cut to 160";
    EXPECT_EQ(context.expires, expiry);

    const SampleContext short_(QStringLiteral("Hei"), {}, {}, QStringLiteral(" Inbox "), expiry);
    EXPECT_EQ(short_.before, "Hei");
    EXPECT_EQ(short_.window, "Inbox");
}

TEST(LearningSample, ContextWithoutTextIsEmptyWhateverItsWindow)
{
    const SampleContext blankTitle({}, {}, {}, QStringLiteral(" \n\t "), expiry);
    EXPECT_FALSE(blankTitle.window) << "a title of blanks is none";
    EXPECT_TRUE(blankTitle.isEmpty());
    EXPECT_FALSE(SampleContext({}, {}, {}, std::nullopt, expiry).window);

    const SampleContext onlyTitle({}, {}, {}, QStringLiteral("Inbox"), expiry);
    EXPECT_TRUE(onlyTitle.isEmpty());
    EXPECT_FALSE(SampleContext({}, {}, QStringLiteral("nearby"), std::nullopt, expiry).isEmpty());
}

TEST(LearningSample, RoundTripsLeavingOutWhatItDoesNotHave)
{
    LearningSamples document;
    document.samples.push_back(LearningSample {
        .id = QUuid::fromString(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8")),
        .historyID = QUuid::fromString(QStringLiteral("0f8e5c1a-2b3d-4e5f-8a9b-1c2d3e4f5a6b")),
        .date = storedDate(815'000'000.5),
        .scope = LearningScope(InterfaceSurface::chat, QStringLiteral("en")),
        .bundleIdentifier = QStringLiteral("slack"),
        .transcript = QStringLiteral("see you at noon"),
        .refined = QStringLiteral("See you at noon."),
        .finished = QStringLiteral("See you at noon!"),
        .refinementFingerprint = QStringLiteral("9f86d081884c7d65"),
        .context = SampleContext(QStringLiteral("Lunch?"), {}, {}, QStringLiteral("Team"), expiry),
        .learnedAt = storedDate(815'100'000),
    });
    LearningSample sparseSample;
    sparseSample.date = storedDate(1);
    sparseSample.transcript = QStringLiteral("a");
    sparseSample.finished = QStringLiteral("b");
    document.samples.push_back(sparseSample);

    const Json::json json = document;
    EXPECT_EQ(json["version"], 1);
    const Json::json& full = json["samples"][0];
    EXPECT_EQ(full["id"], "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_EQ(full["historyID"], "0F8E5C1A-2B3D-4E5F-8A9B-1C2D3E4F5A6B");
    EXPECT_DOUBLE_EQ(full["date"].get<double>(), 815'000'000.5);
    EXPECT_EQ(full["scope"], Json::json::parse(R"({"language":"en","surface":"chat"})"));
    EXPECT_EQ(full["context"], Json::json::parse(R"({"before":"Lunch?","after":"","nearby":"","window":"Team",
        "expires":816209600})"));
    const Json::json& sparse = json["samples"][1];
    for (const char* key :
         {"historyID", "bundleIdentifier", "refined", "refinementFingerprint", "context", "learnedAt"}) {
        EXPECT_FALSE(sparse.contains(key)) << key;
    }
    EXPECT_EQ(sparse.size(), 5u);
    EXPECT_NE(document.samples[0].id, document.samples[1].id);

    EXPECT_EQ(readSamples(json.dump().c_str()), document);
}

TEST(LearningSample, TheDocumentIsReadStrictly)
{
    const auto empty = readSamples(R"({"version":1,"samples":[]})");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, LearningSamples {});

    const char* unreadable[] = {
        R"({"samples":[]})",
        R"({"version":1})",
        R"({"version":"1","samples":[]})",
        R"({"version":1,"samples":{}})",
        // a sample without `finished`
        R"({"version":1,"samples":[{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","date":1,
            "scope":{"surface":"chat","language":"en"},"transcript":"a"}]})",
        // a kind of field that is none of the eight
        R"({"version":1,"samples":[{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","date":1,
            "scope":{"surface":"email","language":"en"},"transcript":"a","finished":"b"}]})",
        // a context without `expires`
        R"({"version":1,"samples":[{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","date":1,
            "scope":{"surface":"chat","language":"en"},"transcript":"a","finished":"b",
            "context":{"before":"","after":"","nearby":""}}]})",
    };
    for (const char* json : unreadable) {
        EXPECT_FALSE(readSamples(json)) << json;
    }

    const auto longContext = readSamples(R"({"version":2,"samples":[{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8",
        "date":1,"scope":{"surface":"chat","language":"EN"},"transcript":"a","finished":"b",
        "context":{"before":"","after":"","nearby":"","window":"  padded  ","expires":5}}]})");
    ASSERT_TRUE(longContext);
    EXPECT_EQ(longContext->version, 2) << "the version is the owner's to judge";
    EXPECT_EQ(longContext->samples[0].scope.language, "EN") << "stored scopes are taken as they are";
    EXPECT_EQ(longContext->samples[0].context->window, "  padded  ") << "limits are not re-applied when read";
}
