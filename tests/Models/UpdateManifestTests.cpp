#include "Models/UpdateManifest.h"

#include <gtest/gtest.h>

namespace {

const QUrl website(QStringLiteral("https://updates.example.com"));
const SystemVersion system2_36 {2, 36, 0};
const QString digest = QString(64, QLatin1Char('a'));

UpdateManifest manifest(QString version = QStringLiteral("1.2.3"),
                        QString url = QStringLiteral("https://updates.example.com/Tarvik-1.2.3.tar.xz"),
                        QString sha256 = digest)
{
    return UpdateManifest {std::move(version), std::move(url), std::move(sha256),
                           std::nullopt,       std::nullopt,   std::nullopt};
}

struct RuleCase {
    const char* name;
    UpdateManifest manifest;
    QUrl website;
    bool offered;
};

TEST(UpdateManifestTest, RefusesEveryRuleInOrder)
{
    const QUrl hostless(QStringLiteral("file:///srv/updates"));
    const std::vector<RuleCase> cases = {
        {"plain version", manifest(), website, true},
        {"four groups", manifest("1.2.3.4"), website, true},
        {"five groups", manifest("1.2.3.4.5"), website, false},
        {"suffix", manifest("1.2-beta"), website, false},
        {"empty group", manifest("1..2"), website, false},
        {"trailing dot", manifest("1."), website, false},
        {"empty", manifest(""), website, false},
        {"leading letter", manifest("v1.2"), website, false},
        {"leading space", manifest(" 1.2"), website, false},
        {"not a URL", manifest("1.2", "https://exa mple.com/x"), website, false},
        {"http", manifest("1.2", "http://updates.example.com/x.tar.xz"), website, false},
        {"no host", manifest("1.2", "https:///x.tar.xz"), website, false},
        {"other host", manifest("1.2", "https://cdn.example.net/x.tar.xz"), website, false},
        {"subdomain", manifest("1.2", "https://cdn.updates.example.com/x.tar.xz"), website, false},
        {"other port same host", manifest("1.2", "https://updates.example.com:8443/x.tar.xz"), website, true},
        {"host-less service address", manifest(), hostless, false},
        {"upper-case digest", manifest("1.2", "https://updates.example.com/x", QString(64, 'F')), website, true},
        {"63 digits", manifest("1.2", "https://updates.example.com/x", QString(63, 'a')), website, false},
        {"65 digits", manifest("1.2", "https://updates.example.com/x", QString(65, 'a')), website, false},
        {"letter after f", manifest("1.2", "https://updates.example.com/x", QString(63, 'a') + 'g'), website, false},
    };
    for (const RuleCase& rule : cases) {
        EXPECT_EQ(rule.manifest.update(rule.website, system2_36).has_value(), rule.offered) << rule.name;
    }
}

TEST(UpdateManifestTest, BuildsTheOfferFromTheManifest)
{
    UpdateManifest source = manifest("1.2.3", "https://updates.example.com/a.tar.xz", QString(64, 'B'));
    source.notes =
        QStringList {QStringLiteral("  First line \n"), QString(), QStringLiteral("   "), QStringLiteral("\tSecond")};
    source.publishedAt = QStringLiteral("2025-03-01T09:30:00Z");

    const std::optional<AppVersion> offer = source.update(website, system2_36);

    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->version, "1.2.3");
    EXPECT_EQ(offer->releaseNotes, (QStringList {"First line", "Second"}));
    EXPECT_EQ(offer->downloadURL, QUrl("https://updates.example.com/a.tar.xz"));
    EXPECT_EQ(offer->sha256, QString(64, 'b'));
    EXPECT_EQ(offer->releaseDate, QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC));
    EXPECT_TRUE(manifest().update(website, system2_36)->releaseNotes.isEmpty());
}

TEST(UpdateManifestTest, KeepsTheOfferWhenThePublicationDateDoesNotRead)
{
    const std::vector<std::pair<QString, std::optional<QDateTime>>> cases = {
        {"2025-03-01T09:30:00Z", QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC)},
        {"2025-03-01T11:30:00+02:00", QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC)},
        {"2025-03-01", std::nullopt},
        {"2025-03-01T09:30:00.250Z", std::nullopt},
        {"2025-03-01T09:30Z", std::nullopt},
        {"2025-03-01T09:30:00", std::nullopt},
        {"2025-02-30T09:30:00Z", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        UpdateManifest source = manifest();
        source.publishedAt = text;
        const std::optional<AppVersion> offer = source.update(website, system2_36);
        ASSERT_TRUE(offer) << text.toStdString();
        EXPECT_EQ(offer->releaseDate, expected) << text.toStdString();
    }
}

TEST(UpdateManifestTest, ComparesTheMinimumSystemVersion)
{
    struct Case {
        SystemVersion system;
        std::optional<QString> minimum;
        bool offered;
    };
    const std::vector<Case> cases = {
        {{14, 0, 0}, "14", true},        {{14, 1, 5}, "14.2", false},    {{14, 2, 0}, "14.2", true},
        {{14, 7, 0}, "15", false},       {{14, 2, 1}, "14.2.1.9", true}, {{14, 2, 0}, "14.2.1.9", false},
        {{14, 2, 0}, "14..2", true},     {{1, 0, 0}, "letters", true},   {{1, 0, 0}, "", true},
        {{1, 0, 0}, std::nullopt, true}, {{2, 36, 0}, "+2.-1", true},
    };
    for (const Case& test : cases) {
        UpdateManifest source = manifest();
        source.minimumSystemVersion = test.minimum;
        EXPECT_EQ(source.update(website, test.system).has_value(), test.offered)
            << test.minimum.value_or("null").toStdString();
    }
}

TEST(UpdateManifestTest, ReadsTheRunningCLibraryAsTheSystemVersion)
{
    const SystemVersion running = SystemVersion::running();
    EXPECT_GE(running, (SystemVersion {2, 0, 0}));
    EXPECT_EQ(SystemVersion::parse("2.36"), (SystemVersion {2, 36, 0}));
}

TEST(UpdateManifestTest, RefusesADocumentOfTheWrongShape)
{
    const std::vector<QByteArray> refused = {
        R"({"url":"https://a/x","sha256":"ab"})",
        R"({"version":1.2,"url":"https://a/x","sha256":"ab"})",
        R"({"version":"1.2","url":"https://a/x"})",
        R"({"version":"1.2","url":"https://a/x","sha256":"ab","notes":"one line"})",
        R"({"version":"1.2","url":"https://a/x","sha256":"ab","notes":["one",2]})",
        R"({"version":"1.2","url":"https://a/x","sha256":"ab","published_at":5})",
        R"(["not an object"])",
        "not json",
    };
    for (const QByteArray& body : refused) {
        EXPECT_THROW(UpdateManifest::decode(body), std::invalid_argument) << body.toStdString();
    }
    const UpdateManifest read = UpdateManifest::decode(
        R"({"version":"1.2","url":"https://a/x","sha256":"ab","notes":null,"published_at":null,"extra":true,"minimum_system_version":"2.36"})");
    EXPECT_EQ(read.version, "1.2");
    EXPECT_FALSE(read.notes);
    EXPECT_FALSE(read.publishedAt);
    EXPECT_EQ(read.minimumSystemVersion, "2.36");
}

}
