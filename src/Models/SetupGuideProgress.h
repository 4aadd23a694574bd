#pragma once

#include <QString>

class DefaultsStore;

// Where the setup guide's progress and its reminder are kept in the defaults store.
namespace SetupGuideProgress {

inline const QString completedVersionKey = QStringLiteral("setupGuideCompletedVersion");
inline const QString reminderDismissedVersionKey = QStringLiteral("setupGuideReminderDismissedVersion");

// Whether the guide was ever finished; postponing it does not count.
bool isComplete(const DefaultsStore& defaults);
void markComplete(DefaultsStore& defaults);
// Records the setup-guide reminder as dismissed.
void dismissReminder(DefaultsStore& defaults);

}
