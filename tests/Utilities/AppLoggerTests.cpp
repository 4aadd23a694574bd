#include "Support/LogCapture.h"
#include "Utilities/AppLogger.h"

#include <gtest/gtest.h>

TEST(AppLogger, EachLevelHasItsShapeAndPlatformLevel)
{
    LogCapture log;
    AppLogger::debug("looking", AppLogger::audio());
    AppLogger::info("noted", AppLogger::transcription());
    AppLogger::warning("careful", AppLogger::hotkeys());
    AppLogger::error("failed", std::nullopt, AppLogger::service());
    AppLogger::error("failed", QStringLiteral("disk full"), AppLogger::history());

    const std::vector<LogCapture::Entry> expected = {
        {QtDebugMsg, "no.kelmora.tarvik.Audio", QString::fromUtf8("\U0001F50D looking")},
        {QtInfoMsg, "no.kelmora.tarvik.Transcription", QString::fromUtf8("\u2139\uFE0F noted")},
        {QtCriticalMsg, "no.kelmora.tarvik.Hotkeys", QString::fromUtf8("\u26A0\uFE0F careful")},
        {QtCriticalMsg, "no.kelmora.tarvik.Service", QString::fromUtf8("\u274C failed")},
        {QtCriticalMsg, "no.kelmora.tarvik.History", QString::fromUtf8("\u274C failed: disk full")},
    };
    ASSERT_EQ(log.entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.entries()[i].type, expected[i].type) << i;
        EXPECT_EQ(log.entries()[i].category, expected[i].category) << i;
        EXPECT_EQ(log.entries()[i].text, expected[i].text) << i;
    }
}

TEST(AppLogger, DisabledLevelsWriteNothing)
{
    LogCapture log;
    QLoggingCategory::setFilterRules(QStringLiteral("no.kelmora.tarvik.*=false"));
    AppLogger::debug("quiet", AppLogger::companion());
    AppLogger::warning("quiet", AppLogger::permissions());
    EXPECT_TRUE(log.entries().empty());
}

TEST(AppLogger, FurtherCategoriesShareTheSubsystem)
{
    const QLoggingCategory& learning = AppLogger::category("Learning");
    EXPECT_EQ(&learning, &AppLogger::category("Learning"));
    EXPECT_STREQ(learning.categoryName(), "no.kelmora.tarvik.Learning");
}
