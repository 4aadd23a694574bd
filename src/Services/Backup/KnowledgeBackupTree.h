#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// Reading and writing the git objects a backup is made of, as text: the entries of a tree as
// `git ls-tree -z` lists them and `git mktree -z` takes them, and the date of a commit.
namespace KnowledgeBackupTree {

struct Entry {
    QByteArray mode; // "100644" for a plain file, "120000" for a link, "040000" for a folder, ...
    QByteArray type; // "blob", "tree" or "commit"
    QByteArray id;
    QByteArray name; // as stored, in no particular encoding

    bool isPlainFile() const;
    bool operator==(const Entry&) const = default;
};

// The entries of `git ls-tree -z` output; a malformed record is dropped.
std::vector<Entry> parse(const QByteArray& listing);
// `git mktree -z` input for the entries.
QByteArray format(const std::vector<Entry>& entries);
// The entries with each of the files put in, as a plain file (mode 100644), in place of whatever
// had its name; every other entry stays as it was.
std::vector<Entry> replacing(std::vector<Entry> entries, const std::vector<Entry>& files);
// The entry with the name.
std::optional<Entry> find(const std::vector<Entry>& entries, const QByteArray& name);

// The committer date of a commit object as `git cat-file commit` prints it.
std::optional<QDateTime> commitDate(const QByteArray& commit);

}
