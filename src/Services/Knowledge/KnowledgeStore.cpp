#include "Services/Knowledge/KnowledgeStore.h"

#include "Services/Knowledge/KnowledgeFileEncoding.h"
#include "Utilities/DebouncedJSONWriter.h"

#include <QFileInfo>
#include <algorithm>

KnowledgeStore::KnowledgeStore(KnowledgeBase document, WriterName writerName, QObject* parent)
    : QObject(parent)
    , base_(std::move(document))
    , index_(base_.entries)
    , writerName_(std::move(writerName))
{
}

KnowledgeStore::~KnowledgeStore() = default;

void KnowledgeStore::remove(const QUuid& id)
{
    std::erase_if(base_.entries, [&](const KnowledgeEntry& note) { return note.id == id; });
    generation_ += 1;
    entriesChanged(true, {});
}

void KnowledgeStore::save()
{
    if (writer_) {
        writer_->schedule([document = base_] { return std::optional(KnowledgeFileEncoding::encode(document)); });
    }
}

void KnowledgeStore::entriesChanged(bool notifying, const QSet<QUuid>& skipping)
{
    QSet<QUuid> present;
    for (const KnowledgeEntry& note : base_.entries) {
        present.insert(note.id);
    }
    std::vector<KnowledgeEntry> removedPeople;
    for (const KnowledgeEntry& note : index_.entries()) {
        if (note.kind == KnowledgeKind::person && !note.isSplit() && !present.contains(note.id)
            && !skipping.contains(note.id)) {
            removedPeople.push_back(note);
        }
    }
    index_ = KnowledgeIndex(base_.entries);
    if (notifying && !removedPeople.empty() && peopleRemoved_) {
        peopleRemoved_(removedPeople);
    }
    emit baseChanged();
    save();
}

std::vector<KnowledgeEntry>::iterator KnowledgeStore::find(const QUuid& id)
{
    return std::find_if(base_.entries.begin(), base_.entries.end(),
                        [&](const KnowledgeEntry& note) { return note.id == id; });
}

std::optional<QDateTime> KnowledgeStore::modified(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        return std::nullopt;
    }
    const QDateTime date = file.lastModified();
    return date.isValid() ? std::optional(date) : std::nullopt;
}
