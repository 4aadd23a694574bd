#include "Services/Backup/KnowledgeBackupDocuments.h"

#include "Services/DictionaryService.h"
#include "Services/Knowledge/KnowledgeFileEncoding.h"
#include "Utilities/PrivateJSONFile.h"

#include <QCryptographicHash>

namespace KnowledgeBackupDocuments {

namespace {

template <typename T>
std::optional<T> decodeVersioned(const QByteArray& bytes, qint64 supportedVersion)
{
    auto loaded = PrivateJSONFile::decode<T>(bytes, static_cast<int>(supportedVersion));
    return loaded.outcome == LoadOutcome::value ? std::move(loaded.value) : std::nullopt;
}

}

std::optional<Files> encode(const KnowledgeBackup::Contents& contents)
{
    const std::optional<QByteArray> learning = PrivateJSONFile::encode(contents.learning);
    if (!learning) {
        return std::nullopt;
    }
    const QList<DictionaryEntry> dictionary(contents.dictionary.cbegin(), contents.dictionary.cend());
    return Files {{
        {names[0], KnowledgeFileEncoding::encode(contents.notes)},
        {names[1], *learning},
        {names[2], DictionaryService::encode(dictionary)},
    }};
}

QString digest(const Files& files)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const File& file : files) {
        hash.addData(file.name + '\0' + QByteArray::number(file.bytes.size()) + '\0');
        hash.addData(file.bytes);
    }
    return QString::fromLatin1(hash.result().toHex());
}

std::optional<KnowledgeBackup::Contents> decode(const std::array<QByteArray, 3>& documents)
{
    auto notes = decodeVersioned<KnowledgeBase>(documents[0], KnowledgeBase::currentVersion);
    auto learning = decodeVersioned<LearningState>(documents[1], LearningState::currentVersion);
    auto dictionary = DictionaryService::decode(documents[2]);
    if (!notes || !learning || !dictionary) {
        return std::nullopt;
    }
    return KnowledgeBackup::Contents {std::move(*notes), std::move(*learning),
                                      std::vector<DictionaryEntry>(dictionary->cbegin(), dictionary->cend())};
}

}
