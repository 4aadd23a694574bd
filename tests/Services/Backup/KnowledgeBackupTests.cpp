#include "Services/Backup/KnowledgeBackup.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString enterAddress = "Enter the address of a Git repository.";
const QString notAnAddress = "That doesn\u2019t look like a repository address.";
const QString leaveCredentialsOut =
    "Leave the password or token out of the address. Git will use your SSH key or the credentials saved for it.";
const QString useEncryption = "Use an HTTPS or SSH address, so your notes are encrypted on the way.";
const QString suchAs = "Use an HTTPS or SSH address, such as git@git.example.com:you/tarvik-knowledge.git.";

}

TEST(KnowledgeBackup, ChecksRepositoryAddresses)
{
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {"", enterAddress},
        {"  ", enterAddress},
        {"\n\t", enterAddress},
        // The short SSH form.
        {"git@host:me/notes.git", std::nullopt},
        {"  git@host:me/notes.git\r\n", std::nullopt},
        {"host:repo", std::nullopt},
        {"a@@host:repo", std::nullopt},
        {"git@host:", suchAs},
        {"host", suchAs},
        {"git@team/host:repo", suchAs},
        {"@:repo", suchAs},
        {"git://host/notes.git", suchAs},
        // Which Git would read as a helper program to run, or which would reach ssh as an option.
        {"ext::/x", suchAs},
        {"ext::/path/prog", suchAs},
        {"a::b", suchAs},
        {"foo+bar.baz-1::x", suchAs},
        {"git@-oProxyCommand=x:r", suchAs},
        {"@-x:r", suchAs},
        // Git takes the brackets away before it calls ssh.
        {"[-oProxyCommand=x]:r", suchAs},
        {"[-oProxyCommand=x@host]:r", suchAs},
        {"git@[-oProxyCommand=x]:r", suchAs},
        {"[git@host]:me/notes.git", std::nullopt},
        // Git matches the brackets before it looks for the ":" of the path.
        {"[-oProxyCommand=x:1]:r", suchAs},
        {"user@[-oProxyCommand=x:22]:r", suchAs},
        {"[host:1]", suchAs},
        {"git@[::1]:r", std::nullopt},
        // URLs.
        {"https://host/me/notes.git", std::nullopt},
        {"HTTPS://host/me/notes.git", std::nullopt},
        {"ssh://git@host/notes.git", std::nullopt},
        {"ssh://host/notes.git", std::nullopt},
        {"https://host/", notAnAddress},
        {"https://host", notAnAddress},
        {"ssh:///notes.git", notAnAddress},
        {"https://host:port/notes.git", notAnAddress},
        {"ssh://-oProxyCommand=x/r", notAnAddress},
        {"ssh://-oProxyCommand=x@host/r", notAnAddress},
        {"https://-host/notes.git", notAnAddress},
        {"https://me@host/notes.git", leaveCredentialsOut},
        {"https://me:token@host/notes.git", leaveCredentialsOut},
        {"https://:token@host/notes.git", leaveCredentialsOut},
        {"ssh://git:secret@host/notes.git", leaveCredentialsOut},
        {"ssh://git:@host/notes.git", leaveCredentialsOut},
        {"http://host/notes.git", useEncryption},
        {"HTTP://host/notes.git", useEncryption},
        // Anything else before the later steps.
        {"-x:y", notAnAddress},
        {"git@host:me notes.git", notAnAddress},
        {"git@host:me\tnotes.git", notAnAddress},
        {"git@host:me\u00A0notes.git", notAnAddress},
        {"git@host:me\u2028notes.git", notAnAddress},
        {"git@host:me\u0085notes.git", notAnAddress},
    };
    for (const auto& [address, expected] : cases) {
        EXPECT_EQ(KnowledgeBackup::problem(address), expected) << address.toStdString();
    }
}

TEST(KnowledgeBackup, LimitsAnAddressTo400Characters)
{
    const QString prefix = "git@host:";
    // "e" with a combining accent: one character of two units, so only a count of characters
    // lets this through.
    const QString accented = QString("e\u0301").repeated(400 - prefix.size());
    EXPECT_EQ(KnowledgeBackup::problem(prefix + accented), std::nullopt);
    EXPECT_EQ(KnowledgeBackup::problem(prefix + QString(400 - prefix.size(), 'a')), std::nullopt);
    EXPECT_EQ(KnowledgeBackup::problem(prefix + QString(401 - prefix.size(), 'a')), notAnAddress);
}

TEST(KnowledgeBackup, FindsTheHostToShow)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"https://host/me/notes.git", "host"},
        {"ssh://git@host:2222/notes.git", "host"},
        {"git@host:me/notes.git", "host"},
        {"a@b@host:x", "host"},
        {"[git@host]:x", "host"},
        {"git@[host]:x", "host"},
        {"git@[::1]:x", "::1"},
        {"host", "host"},
        {"@:x", "@:x"},
    };
    for (const auto& [address, expected] : cases) {
        EXPECT_EQ(KnowledgeBackup::host(address), expected) << address.toStdString();
    }
}

TEST(KnowledgeBackup, SummarisesWhatABackupHolds)
{
    KnowledgeBackup::Contents contents;
    contents.notes.entries.resize(1);
    contents.learning.items.resize(2);
    contents.dictionary.resize(1);
    EXPECT_EQ(KnowledgeBackup::summary(contents), "1 note, 0 style guides, 2 corrections, 1 dictionary rule");

    contents.notes.entries.clear();
    contents.learning.guides.resize(1);
    contents.learning.items.resize(1);
    contents.dictionary.resize(3);
    EXPECT_EQ(KnowledgeBackup::summary(contents), "0 notes, 1 style guide, 1 correction, 3 dictionary rules");
}
