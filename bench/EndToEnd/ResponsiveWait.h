#pragma once

#include <QEventLoop>
#include <QTimer>
#include <functional>

// Waits for a condition while events run as soon as they come, as in the app's own event loop.
// QTest's wait sleeps 10 ms between its rounds of events, which would hold back each clipboard
// request and each resumed step of a commit that this thread serves, and count that in.
inline bool waitResponsively(const std::function<bool()>& condition, int timeoutMilliseconds)
{
    if (condition()) {
        return true;
    }
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMilliseconds, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return condition();
}
