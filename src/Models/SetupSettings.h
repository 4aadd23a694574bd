#pragma once

#include "Models/LearningSettings.h"
#include "Models/WritingCompanionSettings.h"
#include "Models/WritingContextSettings.h"

// What the setup guide and the Privacy tab edit, as one value: the three settings records and
// whether text on screen is read. Built fresh from the settings each time it is needed, changed
// by the setup rules and stored in one step.
struct SetupSettings {
    WritingCompanionSettings companion;
    WritingContextSettings writingContext;
    LearningSettings learning;
    bool readsScreenText = false;

    bool operator==(const SetupSettings&) const = default;
};
