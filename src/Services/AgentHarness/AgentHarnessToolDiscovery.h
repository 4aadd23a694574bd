#pragma once

#include "Models/LLMProvider.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>

class AgentHarnessEnvironment;

// Where an agent tool's executable is: found by name in the user's tool folders, or checked
// where the user chose it. Reads the file system afresh on every call and keeps nothing.
namespace AgentHarnessToolDiscovery {

// The first of the tool's names in the search folders, the quick list (the plain login
// shell's) first; nothing for the custom command and other providers, or when not found.
// Call on the GUI thread; the environment must outlive the task.
QCoro::Task<std::optional<QString>> locate(LLMProvider provider, AgentHarnessEnvironment& environment,
                                           std::stop_token stopToken = {});

// The configured path, trimmed, when it is an absolute path to an executable file. Throws
// LLMPostProcessingError harnessNotFound otherwise.
QString executable(const QString& path);

// Folders outermost, names innermost: an earlier folder always wins.
std::optional<QString> firstExecutable(const QStringList& names, const QStringList& directories);

// Exists (links followed), is not a folder, and the user may run it.
bool isExecutableFile(const QString& path);

}
