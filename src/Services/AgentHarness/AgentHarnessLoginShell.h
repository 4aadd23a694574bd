#pragma once

#include "Services/AgentHarness/AgentHarnessProcessRunner.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

// Reads the environment that the user's shell start-up files set up, by running the login
// shell once with a fixed command that prints it between two markers. Nothing the user's
// files print around it is taken, and nothing from outside is put into the command.
namespace AgentHarnessLoginShell {

using Environment = AgentHarnessProcessRunner::Environment;

extern const QString startMarker;
extern const QString endMarker;
// The fixed command: the environment as NUL-ended entries, so values may hold line breaks.
extern const QString command;

// The user's shell: the app's SHELL, else the user database's; either only when it is a full
// path to an executable zsh, bash, sh or fish.
std::optional<QString> userShell(const Environment& appEnvironment, const std::optional<QString>& databaseShell);

// The login shell the user database names for the real user, if any.
std::optional<QString> userDatabaseShell();

// Runs the shell as a login shell (interactive too, so that files read only by interactive
// shells count) and answers what it printed between the markers. Every failure, a time-out
// included, answers an empty map; fish is never run interactively. Call on the GUI thread;
// the runner must outlive the task.
QCoro::Task<Environment> capture(AgentHarnessProcessRunner& runner, std::optional<QString> shell, bool interactive,
                                 Environment appEnvironment, QString home, AgentHarnessProcessRunner::Seconds timeout);

// The entries between the markers: split at NUL, each at its first "="; entries without a
// name, with whitespace in the name or without "=" are skipped, and a later entry wins.
Environment parseEnvironment(const QByteArray& output);

}
