#include "Services/Backup/KnowledgeBackupRepository.h"

#include "Utilities/LinkSafeRemoval.h"
#include "Utilities/PrivateJSONFile.h"

#include <QDir>
#include <QFileInfo>

// Argument lists are named before each co_await: GCC 12 mishandles an initializer list that is a
// temporary of a co_await expression.

using Case = KnowledgeBackupError::Case;
using KnowledgeBackupTree::Entry;

namespace {

const QString trackingRef = QStringLiteral("refs/backup/main");
const QString branch = QStringLiteral("refs/heads/main");
const QString message = QStringLiteral("Back up knowledge");

QString text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

}

KnowledgeBackupRepository::KnowledgeBackupRepository(QString directory, KnowledgeBackupGit::Options options)
    : git_(std::move(directory), std::move(options))
{
}

QCoro::Task<> KnowledgeBackupRepository::send(QString remote, KnowledgeBackupDocuments::Files files,
                                              QDateTime date) const
{
    co_await prepare();
    std::vector<Entry> written;
    const QStringList hashing {"hash-object", "-w", "--stdin"};
    for (KnowledgeBackupDocuments::File& file : files) {
        const QByteArray id = co_await objectID(hashing, std::move(file.bytes));
        written.push_back({"100644", "blob", id, file.name});
    }
    const QString when = QStringLiteral("@%1 +0000").arg(date.toSecsSinceEpoch());
    KnowledgeBackupGit::Environment dates;
    dates.insert(QStringLiteral("GIT_AUTHOR_DATE"), when);
    dates.insert(QStringLiteral("GIT_COMMITTER_DATE"), when);
    const QStringList making {"mktree", "-z"};
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<QByteArray> tip = co_await fetchTip(remote);
        std::vector<Entry> kept;
        if (tip) {
            kept = co_await entries(*tip);
        }
        const QByteArray listing = KnowledgeBackupTree::format(KnowledgeBackupTree::replacing(kept, written));
        const QByteArray tree = co_await objectID(making, listing);
        QStringList committing {"commit-tree", "-m", message};
        if (tip) {
            // The tip holds these very files already: sent from elsewhere, or restored from it.
            const QStringList tipTree {"rev-parse", "--verify", "--end-of-options", text(*tip) + "^{tree}"};
            if (tree == co_await objectID(tipTree)) {
                co_return;
            }
            committing << "-p" << text(*tip);
        }
        committing << text(tree);
        const QByteArray made = co_await objectID(committing, {}, dates);
        if (co_await push(remote, made) == Pushed::accepted) {
            co_return;
        }
    }
    throw KnowledgeBackupError(Case::refused, "the branch kept moving while the backup was pushed");
}

QCoro::Task<std::optional<KnowledgeBackupRepository::Newest>> KnowledgeBackupRepository::newest(QString remote) const
{
    co_await prepare();
    const std::optional<QByteArray> tip = co_await fetchTip(remote);
    if (!tip) {
        co_return std::nullopt;
    }
    const std::vector<Entry> listed = co_await entries(*tip);
    std::array<QByteArray, 3> documents;
    for (std::size_t index = 0; index < documents.size(); ++index) {
        const std::optional<Entry> file = KnowledgeBackupTree::find(listed, KnowledgeBackupDocuments::names[index]);
        if (!file || !file->isPlainFile()) {
            co_return std::nullopt;
        }
        std::optional<QByteArray> bytes = co_await readBlob(file->id);
        if (!bytes) {
            co_return std::nullopt;
        }
        documents[index] = std::move(*bytes);
    }
    std::optional<KnowledgeBackup::Contents> contents = KnowledgeBackupDocuments::decode(documents);
    if (!contents) {
        co_return std::nullopt;
    }
    const QStringList reading {"cat-file", "commit", text(*tip)};
    const QByteArray commit = co_await git_.run(reading, {}, Case::local);
    co_return Newest {std::move(*contents), KnowledgeBackupTree::commitDate(commit)};
}

QCoro::Task<> KnowledgeBackupRepository::prepare() const
{
    const QString& directory = git_.directory();
    const QFileInfo folder(directory);
    if (folder.isSymLink() || !folder.isDir() || !QFileInfo(QDir(directory).filePath("HEAD")).isFile()) {
        LinkSafeRemoval::remove(directory);
        try {
            PrivateJSONFile::makeFolders(directory);
        } catch (const PrivateJSONFile::WriteError& error) {
            throw KnowledgeBackupError(Case::local, error.what());
        }
        const QStringList initializing {"init", "--bare", "--quiet"};
        co_await git_.run(initializing, {}, Case::local);
    }
}

QCoro::Task<std::optional<QByteArray>> KnowledgeBackupRepository::fetchTip(const QString& remote) const
{
    const QStringList listing {"ls-remote", "--heads", "--", remote, branch};
    const QByteArray heads = co_await git_.run(listing, {}, Case::unreachable);
    bool exists = false;
    for (const QByteArray& line : heads.split('\n')) {
        exists = exists || line.endsWith('\t' + branch.toUtf8());
    }
    if (!exists) {
        co_return std::nullopt;
    }
    const QStringList fetching {"fetch",
                                "--no-tags",
                                "--no-write-fetch-head",
                                "--quiet",
                                "--",
                                remote,
                                QStringLiteral("+%1:%2").arg(branch, trackingRef)};
    co_await git_.run(fetching, {}, Case::unreachable);
    const QStringList resolving {"rev-parse", "--verify", "--end-of-options", trackingRef + "^{commit}"};
    co_return co_await objectID(resolving);
}

QCoro::Task<std::vector<Entry>> KnowledgeBackupRepository::entries(const QByteArray& treeish) const
{
    const QStringList listing {"ls-tree", "-z", "--end-of-options", text(treeish)};
    const QByteArray listed = co_await git_.run(listing, {}, Case::local);
    co_return KnowledgeBackupTree::parse(listed);
}

QCoro::Task<QByteArray> KnowledgeBackupRepository::objectID(QStringList arguments, QByteArray input,
                                                            KnowledgeBackupGit::Environment extra) const
{
    const QByteArray output = co_await git_.run(std::move(arguments), std::move(input), Case::local, std::move(extra));
    co_return output.trimmed();
}

QCoro::Task<KnowledgeBackupRepository::Pushed> KnowledgeBackupRepository::push(const QString& remote,
                                                                               const QByteArray& commit) const
{
    const QStringList pushing {"push", "--porcelain", "--", remote, text(commit) + ':' + branch};
    const AgentHarnessProcessResult result = co_await git_.attempt(pushing, {});
    if (result.exitStatus == 0) {
        co_return Pushed::accepted;
    }
    // "!<tab>ref<tab>[rejected] (fetch first)" when the branch moved; "[remote rejected]" when a
    // rule of the repository said no.
    if (result.standardOutput.contains("\t[rejected]")) {
        co_return Pushed::behind;
    }
    const Case failure = result.standardOutput.contains("\t[remote rejected]") ? Case::refused : Case::unreachable;
    throw KnowledgeBackupError(failure, result.standardError + result.standardOutput);
}

QCoro::Task<std::optional<QByteArray>> KnowledgeBackupRepository::readBlob(const QByteArray& id) const
{
    const qsizetype limit = git_.options().maximumDocumentBytes;
    const QStringList measuring {"cat-file", "-s", text(id)};
    const QByteArray measured = co_await git_.run(measuring, {}, Case::local);
    bool isNumber = false;
    const qint64 size = measured.trimmed().toLongLong(&isNumber);
    if (!isNumber || size > limit) {
        co_return std::nullopt;
    }
    const QStringList reading {"cat-file", "blob", text(id)};
    co_return co_await git_.run(reading, {}, Case::local, {}, limit + 1);
}
