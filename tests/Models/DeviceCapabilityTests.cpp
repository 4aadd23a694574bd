#include "Models/DeviceCapability.h"

#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

namespace {

using Chip = DeviceCapability::Chip;

constexpr qint64 GiB = 1'073'741'824;

const QString intelName = QStringLiteral("Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz");

// Fixture /proc files, and sysconf answers that tests choose.
DeviceCapability::Sources fixtureSources(const QString& machine, long onlineProcessors, long physicalPages,
                                         long pageSize = 4096)
{
    const QString folder = QStringLiteral(TARVIK_TEST_FIXTURES "/proc/") + machine;
    return {folder + "/meminfo", folder + "/cpuinfo", [=](int name) -> long {
                switch (name) {
                case _SC_NPROCESSORS_ONLN: return onlineProcessors;
                case _SC_PHYS_PAGES: return physicalPages;
                case _SC_PAGESIZE: return pageSize;
                default: return -1;
                }
            }};
}

DeviceCapability capability(Chip chip, int cores, int ramGB = 8)
{
    return {.ramGB = ramGB,
            .chip = chip,
            .chipName = "Chip",
            .performanceCoreCount = cores,
            .hasNeuralEngine = chip.kind == Chip::Kind::appleSilicon};
}

}

TEST(DeviceCapability, MemoryIsRoundedToTheNearestWholeGBAndIsAtLeastOne)
{
    const std::vector<std::pair<qint64, int>> cases = {
        {17'179'869'184, 16},
        {static_cast<qint64>(8.4 * GiB), 8},
        {static_cast<qint64>(8.6 * GiB), 9},
        {GiB / 2, 1},
        {GiB / 2 - 1, 1},
        {300'000'000, 1},
        {0, 1},
        {-5, 1},
        {std::numeric_limits<qint64>::max(), std::numeric_limits<int>::max()},
    };
    for (const auto& [bytes, gb] : cases) {
        EXPECT_EQ(DeviceCapability::fromFacts(bytes, intelName, 4).ramGB, gb) << bytes;
    }
}

TEST(DeviceCapability, ProcessorNameDecidesTheChip)
{
    const auto named = DeviceCapability::fromFacts(16 * GiB, intelName, 4);
    EXPECT_EQ(named.chip, Chip::intel());
    EXPECT_EQ(named.chipName, intelName);
    EXPECT_FALSE(named.hasNeuralEngine);

    // Even a name that mentions Apple is no M-series chip under Linux.
    const auto apple = DeviceCapability::fromFacts(16 * GiB, "Apple M2 Pro", 4);
    EXPECT_EQ(apple.chip, Chip::intel());
    EXPECT_FALSE(apple.hasNeuralEngine);

    const auto unnamed = DeviceCapability::fromFacts(16 * GiB, "", 4);
    EXPECT_EQ(unnamed.chip, Chip::unknown());
    EXPECT_EQ(unnamed.chipName, "Unknown processor");
    EXPECT_FALSE(unnamed.hasNeuralEngine);
}

TEST(DeviceCapability, CoreCountIsAtLeastOne)
{
    EXPECT_EQ(DeviceCapability::fromFacts(GiB, intelName, 0).performanceCoreCount, 1);
    EXPECT_EQ(DeviceCapability::fromFacts(GiB, intelName, -1).performanceCoreCount, 1);
    EXPECT_EQ(DeviceCapability::fromFacts(GiB, intelName, 12).performanceCoreCount, 12);
}

TEST(DeviceCapability, DetectReadsMemoryNameAndPhysicalCoresFromProc)
{
    // Eight listed processors on four cores: the physical count wins over sysconf's online count.
    const auto detected = DeviceCapability::detect(fixtureSources("intel-laptop", 8, 1));
    EXPECT_EQ(detected,
              (DeviceCapability {.ramGB = 16,
                                 .chip = Chip::intel(),
                                 .chipName = intelName,
                                 .performanceCoreCount = 4,
                                 .hasNeuralEngine = false}));
}

TEST(DeviceCapability, DetectFallsBackToSysconfWhereProcSaysNothing)
{
    // No processor name and no core ids, as on many ARM boards.
    const auto board = DeviceCapability::detect(fixtureSources("arm-board", 4, 1));
    EXPECT_EQ(board,
              (DeviceCapability {.ramGB = 4,
                                 .chip = Chip::unknown(),
                                 .chipName = "Unknown processor",
                                 .performanceCoreCount = 4,
                                 .hasNeuralEngine = false}));

    // An unreadable MemTotal and an empty cpuinfo: memory and cores both come from sysconf.
    const auto garbled = DeviceCapability::detect(fixtureSources("garbled", 6, 6 * 262'144));
    EXPECT_EQ(garbled.ramGB, 6);
    EXPECT_EQ(garbled.performanceCoreCount, 6);
    EXPECT_EQ(garbled.chip, Chip::unknown());

    // Missing files and failing sysconf calls still give a usable capability.
    const auto nothing = DeviceCapability::detect(fixtureSources("no-such-machine", -1, -1, -1));
    EXPECT_EQ(nothing.ramGB, 1);
    EXPECT_EQ(nothing.performanceCoreCount, 1);
    EXPECT_EQ(nothing.chip, Chip::unknown());
}

TEST(DeviceCapability, DetectOnThisMachineGivesSaneFacts)
{
    const auto& current = DeviceCapability::current();
    EXPECT_EQ(&current, &DeviceCapability::current());
    EXPECT_GE(current.ramGB, 1);
    EXPECT_GE(current.performanceCoreCount, 1);
    EXPECT_FALSE(current.chipName.isEmpty());
    EXPECT_FALSE(current.hasNeuralEngine);
}

TEST(DeviceCapability, SummaryJoinsChipMemoryAndNeuralEngine)
{
    auto withEngine = capability(Chip::appleSilicon(2), 4, 16);
    EXPECT_EQ(withEngine.summary(), QString::fromUtf8("Chip · 16 GB · Neural Engine"));
    auto without = capability(Chip::intel(), 4, 16);
    EXPECT_EQ(without.summary(), QString::fromUtf8("Chip · 16 GB"));
}

TEST(DeviceCapability, PerformanceTierFromChipAndCores)
{
    struct Case {
        Chip chip;
        int cores;
        double tier;
    };
    const std::vector<Case> cases = {
        {Chip::appleSilicon(0), 4, 0.6},  {Chip::appleSilicon(1), 4, 0.6},  {Chip::appleSilicon(2), 4, 0.72},
        {Chip::appleSilicon(3), 4, 0.84}, {Chip::appleSilicon(4), 4, 0.96}, {Chip::appleSilicon(5), 4, 1.0},
        {Chip::appleSilicon(9), 1, 1.0},  {Chip::intel(), 4, 0.3},          {Chip::unknown(), 4, 0.5},
        {Chip::intel(), 1, 0.3},          {Chip::intel(), 5, 0.32},         {Chip::intel(), 11, 0.44},
        {Chip::intel(), 12, 0.45},        {Chip::intel(), 64, 0.45},        {Chip::appleSilicon(4), 8, 1.0},
    };
    for (const auto& [chip, cores, tier] : cases) {
        EXPECT_NEAR(capability(chip, cores).performanceTier(), tier, 1e-12)
            << static_cast<int>(chip.kind) << " g" << chip.generation << " cores " << cores;
    }
}
