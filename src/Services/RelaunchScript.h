#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// Starts the new copy of Tarvik once this process has gone: a small shell script, in a session
// of its own so it outlives the app, waits for the process to exit, removes the copy that was
// replaced (a folder Tarvik made itself) when one is given, then runs the new executable.
namespace RelaunchScript {

QString text();
QStringList arguments(qint64 processId, const QString& executable, const std::optional<QString>& oldCopy);

// Whether the shell started; nothing reports what happens after.
bool start(qint64 processId, const QString& executable, const std::optional<QString>& oldCopy,
           const QString& shell = QStringLiteral("/bin/sh"));

}
