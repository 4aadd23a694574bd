#include "Services/AgentHarness/AgentHarnessEnvironment.h"

#include "Services/AgentHarness/AgentHarnessLoginShell.h"
#include "Services/AgentHarness/AgentHarnessSearchDirectories.h"
#include "Services/AgentHarness/AgentHarnessTrustedCertificates.h"
#include "Utilities/ResolvedPath.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace {

const QString pathVariable = QStringLiteral("PATH");
const QString certificatesVariable = QStringLiteral("NODE_EXTRA_CA_CERTS");

QString folderOf(const QString& path)
{
    return QFileInfo(path).path();
}

}

const QStringList AgentHarnessEnvironment::sessionVariables {
    QStringLiteral("_"),
    QStringLiteral("PWD"),
    QStringLiteral("OLDPWD"),
    QStringLiteral("SHLVL"),
    QStringLiteral("TMUX"),
    QStringLiteral("TMUX_PANE"),
    QStringLiteral("TERM_SESSION_ID"),
    QStringLiteral("ITERM_SESSION_ID"),
    QStringLiteral("STY"),
    QStringLiteral("WINDOW"),
};

AgentHarnessEnvironment::AgentHarnessEnvironment(AgentHarnessProcessRunner& runner, Settings settings)
    : runner_(runner)
    , settings_(std::move(settings))
{
}

AgentHarnessEnvironment& AgentHarnessEnvironment::shared()
{
    static AgentHarnessEnvironment environment(AgentHarnessProcessRunner::shared(), Settings {});
    return environment;
}

AgentHarnessEnvironment::Environment AgentHarnessEnvironment::systemEnvironment()
{
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    Environment environment;
    for (const QString& name : system.keys()) {
        environment.insert(name, system.value(name));
    }
    return environment;
}

QString AgentHarnessEnvironment::homeFolder()
{
    return QDir::homePath();
}

std::optional<QString> AgentHarnessEnvironment::defaultDatabaseShell()
{
    return AgentHarnessLoginShell::userDatabaseShell();
}

QString AgentHarnessEnvironment::defaultCertificateFolder()
{
    return AgentHarnessTrustedCertificates::administratorFolder();
}

QString AgentHarnessEnvironment::defaultCacheFolder()
{
    return AgentHarnessTrustedCertificates::cacheFolder();
}

QCoro::Task<QStringList> AgentHarnessEnvironment::searchDirectories(std::stop_token stopToken)
{
    co_return (co_await resolve(std::move(stopToken))).directories;
}

QCoro::Task<QStringList> AgentHarnessEnvironment::quickSearchDirectories(std::stop_token stopToken)
{
    if (const std::optional<Resolved> done = resolutionTask().result()) {
        co_return done->directories;
    }
    const Environment shell = co_await loginShellTask().value(std::move(stopToken));
    co_return shellDirectories(shell, settings_);
}

QCoro::Task<AgentHarnessEnvironment::Environment> AgentHarnessEnvironment::processEnvironment(QString executablePath,
                                                                                              std::stop_token stopToken)
{
    const Resolved resolution = co_await resolve(std::move(stopToken));
    Environment environment = resolution.variables;
    const QStringList leading {folderOf(executablePath), folderOf(resolvingSymlinks(executablePath))};
    environment.insert(pathVariable,
                       AgentHarnessSearchDirectories::unique(leading + resolution.directories).join(QLatin1Char(':')));
    environment.insert(QStringLiteral("NO_COLOR"), QStringLiteral("1"));
    environment.insert(QStringLiteral("FORCE_COLOR"), QStringLiteral("0"));
    environment.insert(QStringLiteral("TERM"), QStringLiteral("dumb"));
    co_return environment;
}

SharedTask<AgentHarnessEnvironment::Environment> AgentHarnessEnvironment::loginShellTask()
{
    if (!loginShell_) {
        loginShell_.emplace(AgentHarnessLoginShell::capture(
            runner_, AgentHarnessLoginShell::userShell(settings_.appEnvironment, settings_.databaseShell), false,
            settings_.appEnvironment, settings_.home, settings_.plainShellTimeout));
    }
    return *loginShell_;
}

SharedTask<AgentHarnessEnvironment::Resolved> AgentHarnessEnvironment::resolutionTask()
{
    if (!resolution_) {
        // The plain shell starts first, so both shells run at the same time.
        SharedTask<Environment> loginShell = loginShellTask();
        resolution_.emplace(resolution(runner_, settings_, std::move(loginShell)));
    }
    return *resolution_;
}

QCoro::Task<AgentHarnessEnvironment::Resolved> AgentHarnessEnvironment::resolve(std::stop_token stopToken)
{
    co_return co_await resolutionTask().value(std::move(stopToken));
}

QCoro::Task<AgentHarnessEnvironment::Resolved> AgentHarnessEnvironment::resolution(AgentHarnessProcessRunner& runner,
                                                                                   Settings settings,
                                                                                   SharedTask<Environment> loginShell)
{
    const Environment interactive = co_await AgentHarnessLoginShell::capture(
        runner, AgentHarnessLoginShell::userShell(settings.appEnvironment, settings.databaseShell), true,
        settings.appEnvironment, settings.home, settings.interactiveShellTimeout);
    if (!interactive.isEmpty()) {
        co_return resolved(interactive, settings);
    }
    co_return resolved(co_await loginShell.value(), settings);
}

AgentHarnessEnvironment::Resolved AgentHarnessEnvironment::resolved(const Environment& shell, const Settings& settings)
{
    Environment variables = settings.appEnvironment;
    for (auto entry = shell.cbegin(); entry != shell.cend(); ++entry) {
        if (!sessionVariables.contains(entry.key())) {
            variables.insert(entry.key(), entry.value());
        }
    }
    // A file the user chose stays theirs.
    if (variables.value(certificatesVariable).isEmpty()) {
        if (const auto file =
                AgentHarnessTrustedCertificates::exportedBundle(settings.certificateFolder, settings.cacheFolder)) {
            variables.insert(certificatesVariable, *file);
        }
    }
    return {variables, shellDirectories(shell, settings)};
}

QStringList AgentHarnessEnvironment::shellDirectories(const Environment& shell, const Settings& settings)
{
    return AgentHarnessSearchDirectories::searchDirectories(shell.value(pathVariable),
                                                            settings.appEnvironment.value(pathVariable), settings.home);
}
