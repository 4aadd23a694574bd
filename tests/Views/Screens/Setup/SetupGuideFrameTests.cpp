#include "Models/SetupGuideProgress.h"
#include "Views/Screens/Setup/SetupGuideFrame.h"
#include "Views/Screens/Setup/SetupGuideServices.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Mode = SetupGuideModel::Mode;
using Footer = SetupGuideFrame::Footer;

Footer expectedFooter(bool close, bool back, QString later, QString primary, bool enabled, bool finishLater)
{
    return {close,
            back,
            std::move(later),
            std::move(primary),
            enabled,
            enabled ? QString() : QStringLiteral("Choose an option to continue."),
            finishLater};
}

class SetupGuideFrameTest : public testing::Test {
protected:
    SetupGuideServices services;
};

}

TEST_F(SetupGuideFrameTest, TheFooterFollowsTheModeTheStepAndTheOpenDecisions)
{
    struct Case {
        Mode mode;
        SetupStep step;
        bool decided;
        Footer expected;
    };
    const QString none;
    const Case cases[] = {
        {Mode::firstRun, SetupStep::welcome, false, expectedFooter(false, false, none, "Continue", true, false)},
        {Mode::firstRun, SetupStep::permissions, false, expectedFooter(false, true, none, "Continue", true, true)},
        {Mode::firstRun, SetupStep::tryIt, false,
         expectedFooter(false, true, "Set up writing help later", "Set up writing help", true, true)},
        {Mode::firstRun, SetupStep::privacy, false, expectedFooter(false, true, none, "Continue", false, true)},
        {Mode::firstRun, SetupStep::privacy, true, expectedFooter(false, true, none, "Continue", true, true)},
        {Mode::firstRun, SetupStep::summary, false,
         expectedFooter(false, true, none, "Start using Tarvik", true, false)},
        {Mode::revisit, SetupStep::permissions, false, expectedFooter(true, false, none, "Continue", true, false)},
        {Mode::revisit, SetupStep::tryIt, false, expectedFooter(true, true, none, "Continue", true, false)},
        {Mode::revisit, SetupStep::privacy, false, expectedFooter(true, true, none, "Continue", false, false)},
        {Mode::revisit, SetupStep::summary, false, expectedFooter(true, true, none, "Done", true, false)},
    };
    for (const Case& example : cases) {
        const auto guide = services.make(example.mode);
        if (example.decided) {
            guide->setPrivacy(SetupPrivacy::minimal);
        }
        guide->setStep(example.step);
        const std::string label = (example.mode == Mode::firstRun ? "firstRun " : "revisit ")
            + toRaw(example.step).toStdString() + (example.decided ? " decided" : "");
        EXPECT_EQ(SetupGuideFrame::footer(*guide), example.expected) << label;
    }
}

TEST_F(SetupGuideFrameTest, AFirstRunOpensOnlyVisitedStepsAndTheCurrentOne)
{
    const auto guide = services.make(Mode::firstRun);
    guide->next();
    const std::vector<SetupGuideFrame::StepGroup> groups = SetupGuideFrame::stepGroups(*guide);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].heading, "Dictation");
    EXPECT_EQ(groups[1].heading, "Writing help");
    ASSERT_EQ(groups[0].rows.size(), 5u);
    ASSERT_EQ(groups[1].rows.size(), 4u);

    const SetupGuideFrame::StepRow welcome = groups[0].rows[0];
    const SetupGuideFrame::StepRow permissions = groups[0].rows[1];
    const SetupGuideFrame::StepRow languages = groups[0].rows[2];
    EXPECT_EQ(welcome, (SetupGuideFrame::StepRow {SetupStep::welcome, "Welcome", false, true, true, {}}));
    EXPECT_EQ(permissions, (SetupGuideFrame::StepRow {SetupStep::permissions, "Permissions", true, false, true, {}}));
    EXPECT_EQ(languages,
              (SetupGuideFrame::StepRow {SetupStep::languages, "Languages", false, false, false,
                                         "Available once you reach this step"}));
    EXPECT_EQ(groups[1].rows[2].title, "What Tarvik may use");
    EXPECT_FALSE(groups[1].rows[2].canOpen);
}

TEST_F(SetupGuideFrameTest, ARevisitListsFourStepsPerPartAllOpen)
{
    const auto guide = services.make(Mode::revisit);
    const std::vector<SetupGuideFrame::StepGroup> groups = SetupGuideFrame::stepGroups(*guide);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].rows.size(), 4u);
    EXPECT_EQ(groups[1].rows.size(), 4u);
    EXPECT_EQ(groups[0].rows.front().step, SetupStep::permissions);
    for (const auto& group : groups) {
        for (const auto& row : group.rows) {
            EXPECT_TRUE(row.canOpen) << row.title.toStdString();
            EXPECT_EQ(row.isCurrent, row.step == SetupStep::writing) << row.title.toStdString();
            EXPECT_FALSE(row.isDone);
        }
    }
}

TEST_F(SetupGuideFrameTest, ThePrimaryActionFinishesARevisitOnlyWithNoDecisionOpen)
{
    const auto open = services.make(Mode::revisit);
    QSignalSpy openDismissed(open.get(), &SetupGuideModel::dismissRequested);
    open->setStep(SetupStep::summary);
    open->runPrimary();
    EXPECT_EQ(open->step(), SetupStep::privacy);
    EXPECT_EQ(openDismissed.count(), 0);
    EXPECT_FALSE(SetupGuideProgress::isComplete(services.defaults));

    open->setPrivacy(SetupPrivacy::minimal);
    open->setStep(SetupStep::summary);
    open->runPrimary();
    EXPECT_EQ(openDismissed.count(), 1);
    EXPECT_TRUE(SetupGuideProgress::isComplete(services.defaults));
}
