#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

class AgentHarnessEnvironment;

// The Ollama program on this computer: the `ollama` executable the user's shell would run, a
// server started from it, or the page to download it from.
namespace OllamaApplication {

// Ollama's Linux download page.
QUrl downloadPage();

// The first `ollama` executable in the folders of the user's login-shell PATH and the usual tool
// folders; nothing when there is none. The environment must outlive the task.
QCoro::Task<std::optional<QString>> locate(AgentHarnessEnvironment& environment);

// Starts `ollama serve` from the executable in a session of its own, so that it outlives Tarvik
// and no terminal signal of Tarvik's reaches it. Nothing waits for it; false when it could not
// be started.
bool serve(const QString& executable);

}
