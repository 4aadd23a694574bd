#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Qt's X11 platform ends the process with exit(1) right after it reports that the display's
// connection broke (a logout, a crashed X server), while every thread still runs: static
// destructors then pull the logger, the stores and the audio context from under the threads
// that use them, and the process dies in a crash instead of a quit. Its report is the last
// moment the app can act, so it is watched for here.
namespace DisplayConnectionLoss {

// Whether a Qt message is the report that the display's connection broke.
bool isLossReport(QtMsgType type, const QString& message);

// Installs a message handler, in front of the one in place, that calls `handler` on the thread
// reporting the loss, at each report: the main thread's event dispatch, or a drawing thread
// that met the broken connection first. The handler should end the process itself, since Qt
// exits as soon as it returns. Every message still reaches the handler that was in place.
void watch(std::function<void()> handler);

}
