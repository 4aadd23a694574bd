#pragma once

#include <QString>

class DefaultsStore;

// Where the setup guide's progress and its reminder are kept in the defaults store.
namespace SetupGuideProgress {

inline const QString reminderDismissedVersionKey = QStringLiteral("setupGuideReminderDismissedVersion");

// Records the setup-guide reminder as dismissed.
void dismissReminder(DefaultsStore& defaults);

}
