#pragma once

#include <QString>
#include <QStringList>

// The folders agent tools are looked for in: those of the user's login-shell PATH first, then
// the usual places of per-user installers, version managers and the system, then the app's
// own PATH. Pure functions of the file system; any thread may call them.
namespace AgentHarnessSearchDirectories {

// The existing folders, each once, in search order.
QStringList searchDirectories(const QString& shellPath, const QString& appPath, const QString& home);

// The absolute folders of a PATH value (empty when unset), in order; relative and empty parts
// are left out.
QStringList paths(const QString& value);

// Per-user tool folders, then nvm's Node versions, then the system folders; whether they
// exist is not checked here.
QStringList fallbackDirectories(const QString& home);

// The bin folders of the Node versions nvm installed, newest first (20 before 18 before 9).
QStringList nvmDirectories(const QString& home);

// Each path at its first place only; empty ones dropped.
QStringList unique(const QStringList& paths);

}
