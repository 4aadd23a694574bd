#pragma once

#include "Models/SetupStep.h"

#include <QString>
#include <vector>

class SetupGuideModel;

// What the guide's frame shows around the current step's page: the step list and the footer.
// Worked out from the guide's state alone, so the window holds no rules of its own.
namespace SetupGuideFrame {

struct Footer {
    bool showsClose = false; // revisit only; Escape runs it
    bool showsBack = false;
    // "Set up writing help later", which postpones the guide; empty when not offered.
    QString laterTitle;
    QString primaryTitle;
    bool primaryEnabled = true;
    // Why the primary button is disabled; empty while it is enabled.
    QString primaryTooltip;
    // Shown under the step list; postpones the guide.
    bool showsFinishLater = false;

    bool operator==(const Footer&) const = default;
};

struct StepRow {
    SetupStep step;
    QString title;
    bool isCurrent = false;
    bool isDone = false; // visited and not current
    bool canOpen = false;
    // Why a row cannot be opened; empty for one that can.
    QString hint;

    bool operator==(const StepRow&) const = default;
};

struct StepGroup {
    QString heading;
    std::vector<StepRow> rows;

    bool operator==(const StepGroup&) const = default;
};

Footer footer(const SetupGuideModel& guide);
// One group per part with steps in this guide, in order.
std::vector<StepGroup> stepGroups(const SetupGuideModel& guide);

}
