#pragma once

#include "Services/AgentHarness/AgentHarnessProcessRunner.h"
#include "Utilities/SharedTask.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>

// The environment agent tools run with. An app started by the desktop does not see what the
// user's shell start-up files set (PATH above all, where version managers and per-user
// installers put tools), so it is read once per app run from the user's login shell, both
// plainly and interactively at the same time, and the interactive reading wins when it has one.
//
//     const auto environment = co_await AgentHarnessEnvironment::shared().processEnvironment(tool);
//     co_await runner.run(tool, arguments, environment, workspace, input, timeout);
//
// GUI thread only. Nothing here fails: a shell that cannot be read leaves the app's own
// environment and the usual tool folders. Nothing is logged: the environment holds the user's
// tokens.
class AgentHarnessEnvironment {
public:
    using Environment = AgentHarnessProcessRunner::Environment;
    using Seconds = AgentHarnessProcessRunner::Seconds;

    struct Settings {
        Environment appEnvironment = systemEnvironment();
        QString home = homeFolder();
        // The shell the user database names, tried when SHELL names none that is usable.
        std::optional<QString> databaseShell = defaultDatabaseShell();
        Seconds plainShellTimeout {5.0};
        Seconds interactiveShellTimeout {15.0};
        // Where administrators add certificate authorities, and the cache folder the file of
        // them for the tools goes into.
        QString certificateFolder = defaultCertificateFolder();
        QString cacheFolder = defaultCacheFolder();
    };

    // The shell's environment merged over the app's, and the folders tools are looked for in.
    struct Resolved {
        Environment variables;
        QStringList directories;
    };

    // Variables that describe one terminal or shell instance, never the user's setup.
    static const QStringList sessionVariables;

    AgentHarnessEnvironment(AgentHarnessProcessRunner& runner, Settings settings);
    static AgentHarnessEnvironment& shared();

    // The folders to look for tools in, once both shells have been read.
    QCoro::Task<QStringList> searchDirectories(std::stop_token stopToken = {});
    // The same when already known; otherwise those of the plain login shell (at most its
    // time-out away), while the full reading goes on in the background.
    QCoro::Task<QStringList> quickSearchDirectories(std::stop_token stopToken = {});
    // Everything a tool process started from this executable gets: PATH leads with the
    // executable's folder and its real file's folder; colours and terminal features are off.
    QCoro::Task<Environment> processEnvironment(QString executablePath, std::stop_token stopToken = {});

private:
    static Environment systemEnvironment();
    static QString homeFolder();
    static std::optional<QString> defaultDatabaseShell();
    static QString defaultCertificateFolder();
    static QString defaultCacheFolder();

    SharedTask<Environment> loginShellTask();
    SharedTask<Resolved> resolutionTask();
    QCoro::Task<Resolved> resolve(std::stop_token stopToken);

    static QCoro::Task<Resolved> resolution(AgentHarnessProcessRunner& runner, Settings settings,
                                            SharedTask<Environment> loginShell);
    static Resolved resolved(const Environment& shell, const Settings& settings);
    static QStringList shellDirectories(const Environment& shell, const Settings& settings);

    AgentHarnessProcessRunner& runner_;
    const Settings settings_;
    std::optional<SharedTask<Environment>> loginShell_;
    std::optional<SharedTask<Resolved>> resolution_;
};
