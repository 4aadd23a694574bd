#pragma once

// The line protocol of the helper programs: commands come one a line on standard input, answers
// go one a line to standard output.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>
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
