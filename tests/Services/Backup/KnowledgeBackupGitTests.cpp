#include "Services/Backup/KnowledgeBackupGit.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Sets a variable of the test's process for the length of a scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name)
    {
        qputenv(name, value);
    }
    ~ScopedVariable() { qunsetenv(name_); }

private:
    const char* name_;
};

}

TEST(KnowledgeBackupGit, TheEnvironmentNeverAsksAndNeverPointsGitElsewhere)
{
    const ScopedVariable askPass("GIT_ASKPASS", "/usr/bin/ask");
    const ScopedVariable sshAskPass("SSH_ASKPASS", "/usr/bin/ask");
    const ScopedVariable otherRepository("GIT_DIR", "/elsewhere");
    const ScopedVariable configuration("GIT_CONFIG_PARAMETERS", "'core.hooksPath'='/tmp/hooks'");
    const ScopedVariable agent("SSH_AUTH_SOCK", "/run/agent.sock");
    KnowledgeBackupGit::Options options;
    options.sshCommand = "my-ssh";

    const KnowledgeBackupGit::Environment environment = KnowledgeBackupGit("/data/Backup", options).environment();

    EXPECT_FALSE(environment.contains("GIT_ASKPASS"));
    EXPECT_FALSE(environment.contains("SSH_ASKPASS"));
    EXPECT_FALSE(environment.contains("GIT_CONFIG_PARAMETERS"));
    EXPECT_EQ(environment.value("GIT_DIR"), "/data/Backup");
    EXPECT_EQ(environment.value("GIT_TERMINAL_PROMPT"), "0");
    EXPECT_EQ(environment.value("GIT_SSH_COMMAND"), "my-ssh");
    EXPECT_EQ(environment.value("SSH_AUTH_SOCK"), "/run/agent.sock");
    EXPECT_EQ(KnowledgeBackupGit::Options().sshCommand, "ssh -o BatchMode=yes");

    const QStringList settings = KnowledgeBackupGit::fixedSettings();
    for (const char* setting : {"protocol.allow=never", "protocol.https.allow=always", "protocol.ssh.allow=always",
                                "core.hooksPath=/dev/null", "commit.gpgSign=false"}) {
        EXPECT_TRUE(settings.contains(setting)) << setting;
    }
}
