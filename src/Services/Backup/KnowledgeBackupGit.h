#pragma once

#include "Services/AgentHarness/AgentHarnessProcessResult.h"
#include "Services/Backup/KnowledgeBackupError.h"

#include <QByteArray>
#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

// One git command on the backup's working copy, run the same careful way every time: an argument
// list and never a shell, in a session and process group of its own that is stopped at the time
// limit, standard input closed unless it carries a blob, no prompt for anything, no hooks and no
// signing, and only the https and ssh transports. Git signs in with the user's SSH agent or keys,
// or with their own credential helper; nothing here sees or stores a secret.
//
//     KnowledgeBackupGit git(directory, options);
//     const QByteArray tree = co_await git.run({"mktree", "-z"}, entries, KnowledgeBackupError::Case::local);
//
// Main thread only.
class KnowledgeBackupGit {
public:
    struct Options {
        // Found on the PATH when empty.
        QString executable;
        // How git reaches an ssh address; tests put a program of their own here.
        QString sshCommand = QStringLiteral("ssh -o BatchMode=yes");
        std::chrono::milliseconds timeout = std::chrono::minutes(2);
        // The largest document read back from a backup.
        qsizetype maximumDocumentBytes = 64 * 1024 * 1024;
    };

    using Environment = QMap<QString, QString>;

    // `directory` is the bare repository that every command works in.
    KnowledgeBackupGit(QString directory, Options options);

    const QString& directory() const { return directory_; }
    const Options& options() const { return options_; }

    // Git's standard output. A non-zero exit throws KnowledgeBackupError of the `failure` kind;
    // running past the limit throws timedOut, and a git that cannot be started throws local.
    // `extra` is added to the environment.
    QCoro::Task<QByteArray> run(QStringList arguments, QByteArray input, KnowledgeBackupError::Case failure,
                                Environment extra = {}, qsizetype maximumOutputBytes = defaultMaximumOutputBytes) const;
    // The same, but any exit is given back for the caller to judge.
    QCoro::Task<AgentHarnessProcessResult> attempt(QStringList arguments, QByteArray input, Environment extra = {},
                                                   qsizetype maximumOutputBytes = defaultMaximumOutputBytes) const;

    // The settings given to every command, ahead of its own arguments.
    static QStringList fixedSettings();
    // The app's environment without anything that would make git ask, run a helper of the
    // environment's choosing or work on another repository, and with the settings of every call.
    Environment environment() const;

    static constexpr qsizetype defaultMaximumOutputBytes = 4 * 1024 * 1024;

private:
    QString directory_;
    Options options_;
};
