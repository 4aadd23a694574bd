#include "Services/UpdateServiceAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateServiceAddressTest, AcceptsOnlyAnHttpsAddressWithAHost)
{
    const std::vector<std::pair<QString, std::optional<QUrl>>> cases = {
        {"https://updates.example.com", QUrl("https://updates.example.com")},
        {"  https://updates.example.com/api\t", QUrl("https://updates.example.com/api")},
        {"https://updates.example.com\n", std::nullopt},
        {"http://updates.example.com", std::nullopt},
        {"https:///updates", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"$(TARVIK_WEBSITE_URL)", std::nullopt},
        {"updates.example.com", std::nullopt},
    };
    for (const auto& [setting, expected] : cases) {
        EXPECT_EQ(UpdateServiceAddress::fromSetting(setting), expected) << setting.toStdString();
    }
}

TEST(UpdateServiceAddressTest, JoinsTheManifestPathAsComponents)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"https://updates.example.com", "https://updates.example.com/updates/latest.json"},
        {"https://updates.example.com/", "https://updates.example.com/updates/latest.json"},
        {"https://updates.example.com/api", "https://updates.example.com/api/updates/latest.json"},
        {"https://updates.example.com/api/", "https://updates.example.com/api/updates/latest.json"},
        {"https://updates.example.com:8443/a%20b", "https://updates.example.com:8443/a%20b/updates/latest.json"},
    };
    for (const auto& [website, expected] : cases) {
        EXPECT_EQ(UpdateServiceAddress::manifestURL(QUrl(website)).toString(QUrl::FullyEncoded), expected) << website;
    }
}

TEST(UpdateServiceAddressTest, SourceBuildsNeverCheck)
{
    EXPECT_FALSE(UpdateServiceAddress::configured());
}

}
