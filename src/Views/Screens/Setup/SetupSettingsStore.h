#pragma once

#include "Models/SetupSettings.h"
#include "Services/Fields/ScreenTextSwitch.h"
#include "Utilities/DefaultsStore.h"

// Reading and storing the setup bundle through the rewriting settings model. Written against
// the model's record accessors rather than its type, so the model needs to know nothing of the
// setup guide.
namespace SetupSettingsStore {

// The records as the model publishes them, and the screen-text switch from the given store.
template <typename SettingsModel>
SetupSettings current(const SettingsModel& model, const DefaultsStore& defaults)
{
    return SetupSettings {model.companion(), model.writingContext(), model.learning(),
                          defaults.boolValue(ScreenTextSwitch::settingKey)};
}

// Assigns only the records that differ, so an unchanged bundle runs none of the model's change
// hooks. The records are saved by the model itself; only the screen-text switch goes to the
// given store, and is applied only when it changes.
template <typename SettingsModel>
void write(SettingsModel& model, const SetupSettings& settings, DefaultsStore& defaults)
{
    if (model.writingContext() != settings.writingContext) {
        model.setWritingContext(settings.writingContext);
    }
    if (model.companion() != settings.companion) {
        model.setCompanion(settings.companion);
    }
    LearningSettings learning = settings.learning;
    // Nothing read around the cursor may be learned from while reading is off.
    if (!settings.writingContext.isEnabled) {
        learning.contextGrant.reset();
    }
    if (model.learning() != learning) {
        model.setLearning(learning);
    }
    ScreenTextSwitch::set(settings.readsScreenText, defaults);
}

}
