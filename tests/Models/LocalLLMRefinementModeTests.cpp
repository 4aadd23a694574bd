#include "Models/LocalLLMRefinementMode.h"

#include <gtest/gtest.h>

TEST(LocalLLMRefinementMode, EveryModeHasItsFacts)
{
    struct Row {
        LocalLLMRefinementMode mode;
        const char* raw;
        const char* displayName;
        const char* detail;
        const char* agentHarnessDetail;
        LocalLLMGenerationSettings settings;
    };
    const Row rows[] = {
        {LocalLLMRefinementMode::fast,
         "fast",
         "Fast",
         "Answers sooner, with reasoning off where the model allows it.",
         "Uses the model's lowest reasoning setting, where the tool offers one.",
         {4096, 1024, true, "15m", 0.1, false}},
        {LocalLLMRefinementMode::standard,
         "standard",
         "Standard",
         "Lets the model reason as usual, which takes longer.",
         "Uses the reasoning setting the tool would choose on its own.",
         {8192, 2048, false, "5m", 0.1, false}},
    };
    ASSERT_EQ(std::size(rows), allLocalLLMRefinementModes.size());
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(allLocalLLMRefinementModes[index], row.mode);
        EXPECT_EQ(toRaw(row.mode), row.raw);
        EXPECT_EQ(fromRaw<LocalLLMRefinementMode>(row.raw), row.mode);
        EXPECT_EQ(displayName(row.mode), row.displayName);
        EXPECT_EQ(detail(row.mode), row.detail);
        EXPECT_EQ(agentHarnessDetail(row.mode), row.agentHarnessDetail);
        EXPECT_EQ(generationSettings(row.mode), row.settings);
        EXPECT_EQ(Json::json(row.mode), Json::json(row.raw));
        EXPECT_EQ(Json::json(row.raw).get<LocalLLMRefinementMode>(), row.mode);
    }
}

TEST(LocalLLMRefinementMode, UnknownRawValuesAreRefused)
{
    for (const char* text : {"Fast", "slow", "", " fast"}) {
        EXPECT_FALSE(fromRaw<LocalLLMRefinementMode>(text)) << text;
        EXPECT_THROW(Json::json(text).get<LocalLLMRefinementMode>(), Json::json::exception) << text;
    }
    EXPECT_THROW(Json::json(1).get<LocalLLMRefinementMode>(), Json::json::exception);
}
