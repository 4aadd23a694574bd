#include "App/DockIconPolicy.h"

#include <gtest/gtest.h>

namespace {

using DockIconPolicy::Window;

struct Case {
    const char* name;
    Window window;
    bool counts;
};

class DockIconPolicyTest : public ::testing::TestWithParam<Case> { };

TEST_P(DockIconPolicyTest, DecidesWhetherAVisibleWindowBringsTheIcon)
{
    EXPECT_EQ(DockIconPolicy::wantsRegularPolicy({GetParam().window}), GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DockIconPolicyTest,
    ::testing::Values(Case {"MainWindowOfAnySize", {true, false, "main-dashboard-1", "QMainWindow", {100, 100}}, true},
                      Case {"LargeWindowExactly", {true, false, "", "QWidgetWindow", {600, 400}}, true},
                      Case {"NarrowerByOne", {true, false, "", "QWidgetWindow", {599, 400}}, false},
                      Case {"LowerByOne", {true, false, "", "QWidgetWindow", {600, 399}}, false},
                      Case {"LargePopup", {true, false, "", "QMenuPopupWindow", {2000, 2000}}, false},
                      Case {"LargeMenuBarWindow", {true, false, "", "TrayMenuBarWindow", {2000, 2000}}, false},
                      Case {"HiddenMainWindow", {false, false, "main-dashboard", "QMainWindow", {1200, 800}}, false},
                      Case {"LargePanel", {true, true, "main-dashboard", "RecorderPanel", {1200, 800}}, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(DockIconPolicy, NoWindowsMeansTrayOnly)
{
    EXPECT_FALSE(DockIconPolicy::wantsRegularPolicy({}));
}

TEST(DockIconPolicy, AnyCountingWindowInTheListIsEnough)
{
    EXPECT_TRUE(DockIconPolicy::wantsRegularPolicy(
        {{true, true, "", "Pill", {800, 600}}, {true, false, "", "QWidgetWindow", {700, 500}}}));
}

}
