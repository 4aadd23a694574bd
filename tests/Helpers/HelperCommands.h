#pragma once

// The line protocol of the helper programs: commands come one a line on standard input, answers
// go one a line to standard output.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

inline void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Hands each command to `handle` on the event loop, and quits the app when the input closes.
inline void readCommands(QSocketNotifier& input, std::function<void(const QString&)> handle)
{
    QObject::connect(&input, &QSocketNotifier::activated, [handle = std::move(handle)] {
        std::string raw;
        if (!std::getline(std::cin, raw)) {
            QCoreApplication::quit();
            return;
        }
        handle(QString::fromStdString(raw));
    });
}

// Answers a command once the requests and events it caused have gone out.
inline void sayDone()
{
    QTimer::singleShot(50, [] { say("ok"); });
}

// Says "ready" once `isReady` holds, asking every 20 ms.
inline void sayReadyOnce(QTimer& checks, std::function<bool()> isReady)
{
    QObject::connect(&checks, &QTimer::timeout, [&checks, isReady = std::move(isReady)] {
        if (isReady()) {
            checks.stop();
            say("ready");
        }
    });
    checks.start(20);
}
