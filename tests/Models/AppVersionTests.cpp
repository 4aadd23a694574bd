#include "Models/AppVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(AppVersionTest, OrdersVersionsByTheirNumbers)
{
    struct Case {
        const char* candidate;
        const char* running;
        bool newer;
    };
    const std::vector<Case> cases = {
        {"1.10", "1.9", true},
        {"2.0", "1.99", true},
        {"1.0.1", "1.0", true},
        {"1.0.0", "1.0", true},
        {"1.2", "1.10", false},
        {"1.0", "1.0", false},
        {"1.0", "1.0.0", false},
        {"01.2", "1.10", false},
        {"1.01", "1.1", false},
        {"1.01.1", "1.1", true},
        {"0.1", "0.0", true},
        {"1.2a", "1.2", true},
        {"99999999999999999999999", "99999999999999999999998", true},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(AppVersion::isNewerVersion(test.candidate, test.running), test.newer)
            << test.candidate << " vs " << test.running;
    }
}

TEST(AppVersionTest, IsTheBuildsProjectVersion)
{
    EXPECT_FALSE(AppVersion::currentVersion().isEmpty());
    EXPECT_TRUE(AppVersion::isNewerVersion(AppVersion::currentVersion(), "0.0"));
    EXPECT_EQ(AppVersion::reportedVersion(""), "0.0");
    EXPECT_EQ(AppVersion::reportedVersion("1.4.2"), "1.4.2");
}

TEST(AppVersionTest, RoundTripsThroughJson)
{
    AppVersion version {"1.2", {"One"}, QUrl("https://a.example/x"), QString(64, 'c'), std::nullopt};
    Json::json json = version;
    EXPECT_FALSE(json.contains("releaseDate"));
    EXPECT_EQ(json.get<AppVersion>(), version);

    version.releaseDate = QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC);
    json = version;
    EXPECT_EQ(json.get<AppVersion>(), version);
}

}
