#include "Services/Backup/KnowledgeBackupTree.h"

#include <QList>
#include <algorithm>

namespace KnowledgeBackupTree {

bool Entry::isPlainFile() const
{
    return type == "blob" && (mode == "100644" || mode == "100755");
}

std::vector<Entry> parse(const QByteArray& listing)
{
    std::vector<Entry> entries;
    for (const QByteArray& record : listing.split('\0')) {
        const qsizetype tab = record.indexOf('\t');
        if (tab < 0) {
            continue;
        }
        const QList<QByteArray> fields = record.left(tab).split(' ');
        const QByteArray name = record.mid(tab + 1);
        if (fields.size() != 3 || name.isEmpty()) {
            continue;
        }
        entries.push_back({fields[0], fields[1], fields[2], name});
    }
    return entries;
}

QByteArray format(const std::vector<Entry>& entries)
{
    QByteArray input;
    for (const Entry& entry : entries) {
        input += entry.mode + ' ' + entry.type + ' ' + entry.id + '\t' + entry.name + '\0';
    }
    return input;
}

std::vector<Entry> replacing(std::vector<Entry> entries, const std::vector<Entry>& files)
{
    std::erase_if(entries, [&](const Entry& entry) { return find(files, entry.name).has_value(); });
    for (const Entry& file : files) {
        entries.push_back({"100644", "blob", file.id, file.name});
    }
    return entries;
}

std::optional<Entry> find(const std::vector<Entry>& entries, const QByteArray& name)
{
    const auto found =
        std::find_if(entries.cbegin(), entries.cend(), [&](const Entry& entry) { return entry.name == name; });
    return found == entries.cend() ? std::nullopt : std::optional(*found);
}

std::optional<QDateTime> commitDate(const QByteArray& commit)
{
    // The header ends at the first empty line; the message after it may say anything.
    for (const QByteArray& line : commit.left(commit.indexOf("\n\n")).split('\n')) {
        if (!line.startsWith("committer ")) {
            continue;
        }
        const QList<QByteArray> words = line.split(' ');
        if (words.size() < 3) {
            return std::nullopt;
        }
        bool isNumber = false;
        const qint64 seconds = words[words.size() - 2].toLongLong(&isNumber);
        return isNumber ? std::optional(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)) : std::nullopt;
    }
    return std::nullopt;
}

}
