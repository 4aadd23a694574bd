#pragma once

#include "Services/Backup/KnowledgeBackup.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// The three files of a backup, each document in its own store's form: "knowledge.json" as the
// knowledge store writes it, "learning.json" as the learning store writes it, "dictionary.json"
// as the dictionary keeps its list.
namespace KnowledgeBackupDocuments {

struct File {
    QByteArray name;
    QByteArray bytes;
};
using Files = std::array<File, 3>;

inline constexpr std::array<const char*, 3> names = {"knowledge.json", "learning.json", "dictionary.json"};

// Nothing when a document cannot be encoded.
std::optional<Files> encode(const KnowledgeBackup::Contents& contents);
// The SHA-256 of the files, names and lengths included, in hexadecimal.
QString digest(const Files& files);
// The contents, read as leniently as the stores read their own files; nothing when a document is
// of a newer version or cannot be read. The bytes are in the order of `names`.
std::optional<KnowledgeBackup::Contents> decode(const std::array<QByteArray, 3>& documents);

}
