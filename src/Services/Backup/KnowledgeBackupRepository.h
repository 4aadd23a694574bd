#pragma once

#include "Services/Backup/KnowledgeBackup.h"
#include "Services/Backup/KnowledgeBackupDocuments.h"
#include "Services/Backup/KnowledgeBackupGit.h"
#include "Services/Backup/KnowledgeBackupTree.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <optional>

// The backup's conversation with the user's repository, through a bare working copy that has no
// work tree, so nothing in the repository is ever checked out or followed: the branch "main" is
// fetched, the three files are written as blobs into a tree built from its tip's tree, committed
// on that tip and pushed without force.
//
//     KnowledgeBackupRepository repository(directory, options);
//     co_await repository.send(remote, files, now);          // throws KnowledgeBackupError
//     const auto newest = co_await repository.newest(remote);
//
// Main thread only.
class KnowledgeBackupRepository {
public:
    struct Newest {
        KnowledgeBackup::Contents contents;
        std::optional<QDateTime> date;
    };

    KnowledgeBackupRepository(QString directory, KnowledgeBackupGit::Options options);

    // Commits the files on the tip of "main" (a first commit in an empty repository), keeping the
    // tip's other files, and pushes the commit; a push turned away because the branch moved is
    // tried once more on the new tip. Commits nothing when the tip already holds the files.
    QCoro::Task<> send(QString remote, KnowledgeBackupDocuments::Files files, QDateTime date) const;
    // The contents and commit date of the tip of "main"; nothing for an empty repository or
    // when a file is missing, is no plain file, is too large or cannot be read.
    QCoro::Task<std::optional<Newest>> newest(QString remote) const;

private:
    enum class Pushed { accepted, behind };

    // A working copy that is not a bare repository is made anew.
    QCoro::Task<> prepare() const;
    // The tip of the remote's "main", fetched; nothing when the branch does not exist.
    QCoro::Task<std::optional<QByteArray>> fetchTip(const QString& remote) const;
    QCoro::Task<std::vector<KnowledgeBackupTree::Entry>> entries(const QByteArray& treeish) const;
    QCoro::Task<QByteArray> objectID(QStringList arguments, QByteArray input = {},
                                     KnowledgeBackupGit::Environment extra = {}) const;
    // Whether the branch took the commit or has moved on since it was fetched.
    QCoro::Task<Pushed> push(const QString& remote, const QByteArray& commit) const;
    QCoro::Task<std::optional<QByteArray>> readBlob(const QByteArray& id) const;

    KnowledgeBackupGit git_;
};
