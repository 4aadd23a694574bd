#include "Models/SetupGuideProgress.h"

#include "Utilities/DefaultsStore.h"

namespace SetupGuideProgress {

void dismissReminder(DefaultsStore& defaults)
{
    defaults.setValue(reminderDismissedVersionKey, 1);
}

}
