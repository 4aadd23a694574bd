#include "Views/Screens/Setup/SetupSettingsStore.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

// The record accessors of the rewriting settings model, counting the change hooks they run.
struct CountingSettingsModel {
    WritingCompanionSettings companionRecord;
    WritingContextSettings writingContextRecord;
    LearningSettings learningRecord;
    int companionHooks = 0;
    int writingContextHooks = 0;
    int learningHooks = 0;

    const WritingCompanionSettings& companion() const { return companionRecord; }
    const WritingContextSettings& writingContext() const { return writingContextRecord; }
    const LearningSettings& learning() const { return learningRecord; }
    void setCompanion(const WritingCompanionSettings& record)
    {
        companionRecord = record;
        ++companionHooks;
    }
    void setWritingContext(const WritingContextSettings& record)
    {
        writingContextRecord = record;
        ++writingContextHooks;
    }
    void setLearning(const LearningSettings& record)
    {
        learningRecord = record;
        ++learningHooks;
    }
};

class SetupSettingsStoreTest : public testing::Test {
protected:
    SetupSettingsStoreTest()
    {
        ScreenTextSwitch::registerDraftForgetting([this] { ++screenReadingSwitchedOff; });
    }
    ~SetupSettingsStoreTest() override { ScreenTextSwitch::registerDraftForgetting({}); }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    CountingSettingsModel model;
    int screenReadingSwitchedOff = 0;
};

}

TEST_F(SetupSettingsStoreTest, UnchangedBundleRunsNoHook)
{
    defaults.setValue(ScreenTextSwitch::settingKey, true);
    const SetupSettings settings = SetupSettingsStore::current(model, defaults);
    EXPECT_TRUE(settings.readsScreenText);
    SetupSettingsStore::write(model, settings, defaults);
    EXPECT_EQ(model.companionHooks + model.writingContextHooks + model.learningHooks, 0);
    EXPECT_EQ(screenReadingSwitchedOff, 0);
}

TEST_F(SetupSettingsStoreTest, ChangedRecordsAreAssignedOnceAndTheContextGrantNeedsReading)
{
    const WritingContextSettings::CloudGrant grant {LLMProvider::openAI, QStringLiteral("https://api.openai.com/v1")};
    SetupSettings settings = SetupSettingsStore::current(model, defaults);
    settings.companion.suggests = true;
    settings.learning.contextGrant = grant;
    SetupSettingsStore::write(model, settings, defaults);
    EXPECT_EQ(model.companionHooks, 1);
    EXPECT_EQ(model.writingContextHooks, 0);
    EXPECT_EQ(model.learningHooks, 0) << "the grant is dropped while nothing around the cursor is read";
    EXPECT_FALSE(model.learning().contextGrant);

    settings.writingContext.isEnabled = true;
    settings.readsScreenText = true;
    SetupSettingsStore::write(model, settings, defaults);
    EXPECT_EQ(model.writingContextHooks, 1);
    EXPECT_EQ(model.learning().contextGrant, grant);
    EXPECT_TRUE(defaults.boolValue(ScreenTextSwitch::settingKey));

    settings.readsScreenText = false;
    SetupSettingsStore::write(model, settings, defaults);
    SetupSettingsStore::write(model, settings, defaults);
    EXPECT_EQ(screenReadingSwitchedOff, 1) << "the switch is applied only when it changes";
    EXPECT_EQ(model.companionHooks + model.writingContextHooks + model.learningHooks, 3);
}
