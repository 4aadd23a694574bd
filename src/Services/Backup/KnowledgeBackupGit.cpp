#include "Services/Backup/KnowledgeBackupGit.h"

#include "Services/AgentHarness/AgentHarnessProcessError.h"
#include "Services/AgentHarness/AgentHarnessProcessRunner.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

// Whatever the user's configuration says, a backup commit carries this name.
const QString authorName = QStringLiteral("Tarvik");
const QString authorEmail = QStringLiteral("tarvik@localhost");

bool isDropped(const QString& name)
{
    // Any GIT_ variable could point git at another repository, configuration or program.
    return name.startsWith(QLatin1String("GIT_")) || name == QLatin1String("SSH_ASKPASS")
        || name == QLatin1String("SSH_ASKPASS_REQUIRE") || name == QLatin1String("LANGUAGE");
}

}

KnowledgeBackupGit::KnowledgeBackupGit(QString directory, Options options)
    : directory_(std::move(directory))
    , options_(std::move(options))
{
}

QStringList KnowledgeBackupGit::fixedSettings()
{
    return {
        QStringLiteral("-c"),
        QStringLiteral("protocol.allow=never"),
        QStringLiteral("-c"),
        QStringLiteral("protocol.https.allow=always"),
        QStringLiteral("-c"),
        QStringLiteral("protocol.ssh.allow=always"),
        QStringLiteral("-c"),
        QStringLiteral("core.hooksPath=/dev/null"),
        QStringLiteral("-c"),
        QStringLiteral("commit.gpgSign=false"),
        // An empty program turns off an asking program set in the user's configuration.
        QStringLiteral("-c"),
        QStringLiteral("core.askPass="),
        // The child cannot be given a umask; this makes git create the working copy's files
        // for the user alone all the same.
        QStringLiteral("-c"),
        QStringLiteral("core.sharedRepository=0600"),
    };
}

KnowledgeBackupGit::Environment KnowledgeBackupGit::environment() const
{
    Environment environment;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString& name : system.keys()) {
        if (!isDropped(name)) {
            environment.insert(name, system.value(name));
        }
    }
    environment.insert(QStringLiteral("GIT_DIR"), directory_);
    environment.insert(QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0"));
    environment.insert(QStringLiteral("GIT_SSH_COMMAND"), options_.sshCommand);
    environment.insert(QStringLiteral("GIT_AUTHOR_NAME"), authorName);
    environment.insert(QStringLiteral("GIT_AUTHOR_EMAIL"), authorEmail);
    environment.insert(QStringLiteral("GIT_COMMITTER_NAME"), authorName);
    environment.insert(QStringLiteral("GIT_COMMITTER_EMAIL"), authorEmail);
    // Git's messages in one language, as they end up in the log.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return environment;
}

QCoro::Task<AgentHarnessProcessResult> KnowledgeBackupGit::attempt(QStringList arguments, QByteArray input,
                                                                   Environment extra,
                                                                   qsizetype maximumOutputBytes) const
{
    const QString executable =
        options_.executable.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("git")) : options_.executable;
    if (executable.isEmpty()) {
        throw KnowledgeBackupError(KnowledgeBackupError::Case::local, "git was not found");
    }
    Environment environment = this->environment();
    environment.insert(extra);
    try {
        co_return co_await AgentHarnessProcessRunner::shared().run(
            executable, fixedSettings() + arguments, environment, directory_, std::move(input),
            std::chrono::duration<double>(options_.timeout), {}, {}, {}, maximumOutputBytes);
    } catch (const AgentHarnessProcessError& error) {
        const auto errorCase = error.errorCase() == AgentHarnessProcessError::Case::timedOut
            ? KnowledgeBackupError::Case::timedOut
            : KnowledgeBackupError::Case::local;
        throw KnowledgeBackupError(errorCase, error.what());
    }
}

QCoro::Task<QByteArray> KnowledgeBackupGit::run(QStringList arguments, QByteArray input,
                                                KnowledgeBackupError::Case failure, Environment extra,
                                                qsizetype maximumOutputBytes) const
{
    AgentHarnessProcessResult result =
        co_await attempt(std::move(arguments), std::move(input), std::move(extra), maximumOutputBytes);
    if (result.exitStatus != 0) {
        throw KnowledgeBackupError(failure, result.standardError + result.standardOutput);
    }
    co_return std::move(result.standardOutput);
}
