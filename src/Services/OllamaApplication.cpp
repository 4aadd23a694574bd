#include "Services/OllamaApplication.h"

#include "Services/AgentHarness/AgentHarnessEnvironment.h"
#include "Services/AgentHarness/AgentHarnessToolDiscovery.h"

#include <QProcess>

QUrl OllamaApplication::downloadPage()
{
    return QUrl(QStringLiteral("https://ollama.com/download/linux"));
}

QCoro::Task<std::optional<QString>> OllamaApplication::locate(AgentHarnessEnvironment& environment)
{
    auto searching = environment.searchDirectories();
    const QStringList directories = co_await std::move(searching);
    co_return AgentHarnessToolDiscovery::firstExecutable({QStringLiteral("ollama")}, directories);
}

bool OllamaApplication::serve(const QString& executable)
{
    // Detached children are started in a new session of their own and reaped by init.
    return QProcess::startDetached(executable, {QStringLiteral("serve")}, QStringLiteral("/"));
}
