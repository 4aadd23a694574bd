#include "Services/UpdateInstallProgress.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateInstallProgressTest, EasesTowardTheTargetWithoutGoingBack)
{
    const std::vector<std::tuple<double, double, double>> cases = {
        {0.5, 0.84, 0.653}, {0.99, 1.0, 1.0}, {0.6, 0.2, 0.6}, {0.5, 1.5, 0.725}, {0.0, 0.0, 0.0}, {0.815, 0.82, 0.82},
    };
    for (const auto& [current, target, expected] : cases) {
        EXPECT_NEAR(UpdateInstallProgress::eased(current, target), expected, 1e-9) << current << " → " << target;
    }
}

TEST(UpdateInstallProgressTest, DescribesTheDownloadAsItArrives)
{
    const std::vector<std::tuple<qint64, std::optional<qint64>, double, QString>> cases = {
        {12'400'000, 30'000'000, 2.0, "12.4 MB of 30 MB • 6.2 MB/s • 41%"},
        {30'000'000, 30'000'000, 3.0, "30 MB of 30 MB • 10 MB/s • 100%"},
        {530'000, std::nullopt, 1.0, "530 KB downloaded • 530 KB/s"},
        {1'000, std::nullopt, 0.0, "1 KB downloaded • 10 KB/s"},
        {500, 0, 1.0, "500 bytes downloaded • 500 bytes/s"},
    };
    for (const auto& [written, total, seconds, expected] : cases) {
        EXPECT_EQ(UpdateInstallProgress::downloadStatus(written, total, seconds), expected);
    }
}

}
