#pragma once

#include <QString>
#include <QWindow>

// The end of a launch the desktop is showing feedback for (a busy cursor, a spinning launcher
// item). A launch that hands its startup id to the running instance exits without a window of its
// own, so the running instance has to say the launch is over, or the feedback stays until the
// desktop gives up on it.
namespace X11StartupNotification {

// Marks `window` as the one that launch opened and tells the desktop the launch is complete.
// Nothing happens for an empty id or off X11.
void complete(const QString& startupId, QWindow& window);

// The startup-notification message for the id, quoted as the protocol asks when the id holds a
// space, a quote or a backslash; the message ends with its terminating NUL.
QByteArray removeMessage(const QString& startupId);

}
