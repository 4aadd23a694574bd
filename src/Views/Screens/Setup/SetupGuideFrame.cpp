#include "Views/Screens/Setup/SetupGuideFrame.h"

#include "Views/Screens/Setup/SetupGuideModel.h"

namespace SetupGuideFrame {

Footer footer(const SetupGuideModel& guide)
{
    const bool revisit = guide.mode() == SetupGuideModel::Mode::revisit;
    const std::vector<SetupStep> steps = guide.steps();
    Footer footer;
    footer.showsClose = revisit;
    footer.showsBack = steps.empty() || steps.front() != guide.step();
    footer.showsFinishLater = !revisit && guide.step() != SetupStep::welcome && !guide.isLastStep();
    if (guide.isLastStep()) {
        footer.primaryTitle = revisit ? QStringLiteral("Done") : QStringLiteral("Start using Tarvik");
    } else if (guide.endsDictationPart()) {
        footer.laterTitle = QStringLiteral("Set up writing help later");
        footer.primaryTitle = QStringLiteral("Set up writing help");
    } else {
        footer.primaryTitle = QStringLiteral("Continue");
        footer.primaryEnabled = guide.canContinue();
        if (!footer.primaryEnabled) {
            footer.primaryTooltip = QStringLiteral("Choose an option to continue.");
        }
    }
    return footer;
}

std::vector<StepGroup> stepGroups(const SetupGuideModel& guide)
{
    std::vector<StepGroup> groups;
    for (const SetupStepPart part : allSetupStepParts) {
        StepGroup group {toRaw(part), {}};
        for (const SetupStep step : guide.steps(part)) {
            const bool current = step == guide.step();
            const bool canOpen = guide.canOpen(step);
            group.rows.push_back({step, SetupSteps::title(step), current, guide.isVisited(step) && !current, canOpen,
                                  canOpen ? QString() : QStringLiteral("Available once you reach this step")});
        }
        if (!group.rows.empty()) {
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

}
