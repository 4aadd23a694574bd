#include "Services/AppLocation.h"

#include <gtest/gtest.h>

namespace {

using Place = AppLocation::Place;

TEST(AppLocationTest, ClassifiesAnInstallByItsPath)
{
    struct Case {
        const char* name;
        QString path;
        std::optional<QString> originalPath;
        QString downloadFolder;
        Place place;
    };
    const QString home = QStringLiteral("/home/ann");
    const QString downloads = QStringLiteral("/home/ann/Downloads");
    const std::vector<Case> cases = {
        {"/opt", "/opt/Tarvik", std::nullopt, downloads, Place::applications},
        {"/usr", "/usr/lib/tarvik", std::nullopt, downloads, Place::applications},
        {"home .local/opt", "/home/ann/.local/opt/Tarvik", std::nullopt, downloads, Place::applications},
        {"another home's .local/opt", "/home/bob/.local/opt/Tarvik", std::nullopt, downloads, Place::elsewhere},
        {"/media", "/media/ann/STICK/Tarvik", std::nullopt, downloads, Place::diskImage},
        {"/run/media", "/run/media/ann/STICK/Tarvik", std::nullopt, downloads, Place::diskImage},
        {"Downloads", "/home/ann/Downloads/Tarvik-1.0", std::nullopt, downloads, Place::downloads},
        {"download folder set elsewhere", "/data/incoming/Tarvik", std::nullopt, "/data/incoming", Place::downloads},
        {"Downloads when the download folder is elsewhere", "/home/ann/Downloads/Tarvik", std::nullopt,
         "/data/incoming", Place::elsewhere},
        {"no download folder known", "/Tarvik", std::nullopt, "", Place::elsewhere},
        {"Desktop", "/home/ann/Desktop/Tarvik", std::nullopt, downloads, Place::elsewhere},
        {"/optional is not /opt", "/optional/Tarvik", std::nullopt, downloads, Place::elsewhere},
        {"a folder beside Downloads", "/home/ann/DownloadsOld/Tarvik", std::nullopt, downloads, Place::elsewhere},
        {"original path decides", "/home/ann/Downloads/Tarvik", "/opt/Tarvik", downloads, Place::applications},
        {"original path elsewhere", "/media/ann/STICK/Tarvik", "/home/ann/Desktop/Tarvik", downloads, Place::elsewhere},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(AppLocation::place(test.path, test.originalPath, home, test.downloadFolder), test.place) << test.name;
    }
}

TEST(AppLocationTest, KnowsNoHiddenOriginal)
{
    EXPECT_EQ(AppLocation::originalPath("/home/ann/Downloads/Tarvik"), std::nullopt);
}

}
