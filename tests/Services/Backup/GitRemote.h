#pragma once

#include "Support/TemporaryFolder.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A bare repository in a temporary folder, reached by an ssh-style address whose ssh command is
// a script that runs the requested git program locally, as sshd would on the far side: with a
// clean environment. Before the first receive-pack it runs "interfere" once when that exists, so
// a test can move the branch between the backup's fetch and its push.
class GitRemote {
public:
    explicit GitRemote(const TemporaryFolder& folder)
        : folder_(folder)
    {
        folder_.writeFile(
            "ssh",
            "#!/bin/sh\n"
            "for last; do :; done\n"
            "dir=$(dirname \"$0\")\n"
            "case \"$last\" in git-receive-pack*)\n"
            "  if [ -f \"$dir/interfere\" ]; then mv \"$dir/interfere\" \"$dir/interfered\"; "
            "sh \"$dir/interfered\"; fi;;\n"
            "esac\n"
            "exec env -i PATH=\"$PATH\" HOME=\"$HOME\" GIT_PROTOCOL=\"$GIT_PROTOCOL\" /bin/sh -c \"$last\"\n");
        QFile::setPermissions(folder_.filePath("ssh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        git({"init", "--quiet", "--bare", "--initial-branch=main", repository()});
    }

    QString sshCommand() const { return folder_.filePath("ssh"); }
    QString repository() const { return folder_.filePath("remote.git"); }
    QString address() const { return "git@localhost:" + repository(); }

    // Runs git with a clean environment in the folder; fails the test on a non-zero exit.
    QByteArray git(const QStringList& arguments, const QByteArray& input = {}) const
    {
        QProcess process;
        process.setWorkingDirectory(folder_.path());
        QProcessEnvironment environment;
        environment.insert("PATH", qEnvironmentVariable("PATH"));
        environment.insert("HOME", folder_.path());
        process.setProcessEnvironment(environment);
        process.start("git",
                      QStringList {"-c", "user.name=Other", "-c", "user.email=other@example.com", "-c",
                                   "protocol.file.allow=always"}
                          + arguments);
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    // Git on the bare repository.
    QByteArray inRemote(const QStringList& arguments) const
    {
        return git(QStringList {"--git-dir", repository()} + arguments);
    }
    int commitCount() const { return inRemote({"rev-list", "--count", "main"}).trimmed().toInt(); }
    QByteArray file(const QString& name) const { return inRemote({"cat-file", "blob", "main:" + name}); }

    // A clone beside the repository that commits and pushes the given change as another device
    // would; the command runs in the clone.
    void pushFromAnotherClone(const QString& change) const
    {
        if (folder_.exists("other")) {
            git({"-C", "other", "pull", "--quiet", "--ff-only", "origin", "main"});
        } else {
            git({"clone", "--quiet", repository(), "other"});
        }
        folder_.writeFile("change", change.toUtf8());
        QProcess shell;
        shell.setWorkingDirectory(folder_.filePath("other"));
        shell.start("/bin/sh", {folder_.filePath("change")});
        EXPECT_TRUE(shell.waitForFinished(10000));
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
        git({"-C", "other", "add", "-A"});
        git({"-C", "other", "commit", "--quiet", "-m", "Another device"});
        git({"-C", "other", "push", "--quiet", "origin", "HEAD:main"});
    }

private:
    const TemporaryFolder& folder_;
};
