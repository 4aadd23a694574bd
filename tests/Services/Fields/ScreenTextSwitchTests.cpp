#include "Services/Fields/ScreenText.h"
#include "Services/Fields/ScreenTextSwitch.h"
#include "Services/Fields/VisualWritingConsent.h"
#include "Services/Fields/VisualWritingReader.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

class ScreenTextSwitchTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScreenTextSwitch::registerDraftForgetting([this] {
            ++draftForgets;
            screenTextWasForgotten = !ScreenText::shared().holdsReading();
            canvasTokenWasRenewed = VisualWritingReader::shared().consent() != canvasToken;
        });
    }
    void TearDown() override { ScreenTextSwitch::registerDraftForgetting(nullptr); }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    QUuid canvasToken = VisualWritingReader::shared().consent();
    int draftForgets = 0;
    bool screenTextWasForgotten = false;
    bool canvasTokenWasRenewed = false;
};

}

TEST_F(ScreenTextSwitchTest, SwitchingOffForgetsScreenTextThenCanvasReadingsThenDrafts)
{
    ScreenTextSwitch::set(true, defaults);
    EXPECT_EQ(draftForgets, 0);
    EXPECT_TRUE(defaults.boolValue(ScreenTextSwitch::settingKey));

    ScreenTextSwitch::set(false, defaults);

    EXPECT_FALSE(defaults.boolValue(ScreenTextSwitch::settingKey));
    EXPECT_EQ(draftForgets, 1);
    EXPECT_TRUE(screenTextWasForgotten);
    EXPECT_TRUE(canvasTokenWasRenewed);
}

TEST_F(ScreenTextSwitchTest, StoringTheValueItHadAlreadyAppliesNothing)
{
    ScreenTextSwitch::set(true, defaults);
    ScreenTextSwitch::set(true, defaults);
    EXPECT_EQ(VisualWritingReader::shared().consent(), canvasToken);

    ScreenTextSwitch::set(false, defaults);
    const QUuid afterOff = VisualWritingReader::shared().consent();
    ScreenTextSwitch::set(false, defaults);
    EXPECT_EQ(VisualWritingReader::shared().consent(), afterOff);
    EXPECT_EQ(draftForgets, 1);
}

TEST(VisualWritingConsentTest, CountsOnlyTheCurrentAgreementWithScreenReadingOn)
{
    struct Case {
        std::optional<int> version;
        bool readsScreenText;
        bool isGranted;
    };
    const std::vector<Case> cases {
        {1, true, false},
        {2, true, true},
        {std::nullopt, true, false},
        {2, false, false},
    };
    for (const Case& given : cases) {
        TemporaryFolder folder;
        DefaultsStore defaults {folder.filePath("defaults.json")};
        if (given.version) {
            defaults.setValue(QStringLiteral("visualWritingConsentVersion"), *given.version);
        }
        defaults.setValue(ScreenTextSwitch::settingKey, given.readsScreenText);
        EXPECT_EQ(VisualWritingConsent::isGranted(defaults), given.isGranted)
            << given.version.value_or(0) << given.readsScreenText;
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    defaults.setValue(ScreenTextSwitch::settingKey, true);
    VisualWritingConsent::grant(defaults);
    EXPECT_EQ(defaults.integerValue(QStringLiteral("visualWritingConsentVersion")), 2);
    EXPECT_TRUE(VisualWritingConsent::isGranted(defaults));
}
