#include "Models/SetupGuideProgress.h"

#include "Utilities/DefaultsStore.h"

namespace SetupGuideProgress {

bool isComplete(const DefaultsStore& defaults)
{
    return defaults.integerValue(completedVersionKey) >= 1;
}

void markComplete(DefaultsStore& defaults)
{
    defaults.setValue(completedVersionKey, 1);
}

void dismissReminder(DefaultsStore& defaults)
{
    defaults.setValue(reminderDismissedVersionKey, 1);
}

}
