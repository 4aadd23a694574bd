#include "Services/Knowledge/KnowledgeStore.h"

#include "Services/Knowledge/KnowledgeFileEncoding.h"
#include "Utilities/DebouncedJSONWriter.h"
#include "Utilities/PrivateJSONFile.h"

#include <QFileInfo>
#include <algorithm>

namespace {

constexpr double writeDelaySeconds = 1.0;

}

KnowledgeStore::KnowledgeStore(KnowledgeBase document, WriterName writerName, QObject* parent)
    : QObject(parent)
    , base_(std::move(document))
    , index_(base_.entries)
    , writerName_(std::move(writerName))
{
}

KnowledgeStore::KnowledgeStore(std::optional<QString> fileURL, std::optional<QString> legacyFileURL,
                               const QDateTime& now, QTimeZone timeZone, WriterName writerName, QObject* parent)
    : KnowledgeStore(KnowledgeBase(), std::move(writerName), parent)
{
    timeZone_ = std::move(timeZone);
    if (fileURL) {
        load(*fileURL, legacyFileURL);
        index_ = KnowledgeIndex(base_.entries);
    }
    // Nobody listens yet, so people that faded while the app was not running go unreported.
    if (prune(now)) {
        entriesChanged(true, {});
    }
}

KnowledgeStore::~KnowledgeStore() = default;

void KnowledgeStore::load(const QString& fileURL, const std::optional<QString>& legacyFileURL)
{
    auto loaded = PrivateJSONFile::load<KnowledgeBase>(fileURL, static_cast<int>(KnowledgeBase::currentVersion));
    switch (loaded.outcome) {
    case LoadOutcome::value: base_ = std::move(*loaded.value); break;
    case LoadOutcome::missing: break;
    case LoadOutcome::newerVersion:
    case LoadOutcome::inaccessible:
        // The file and the memory file stay exactly as found; this run works in memory.
        canSave_ = false;
        return;
    case LoadOutcome::unreadable: PrivateJSONFile::quarantine(fileURL); break;
    }
    if (legacyFileURL) {
        migrate(*legacyFileURL, fileURL, base_);
    }
    legacyFileURL_ = legacyFileURL;
    writer_ = std::make_unique<DebouncedJSONWriter>(fileURL, writeDelaySeconds, "no.kelmora.tarvik.knowledge", true);
}

std::optional<KnowledgeEntry> KnowledgeStore::entry(const QUuid& id) const
{
    const auto found = std::find_if(base_.entries.cbegin(), base_.entries.cend(),
                                    [&](const KnowledgeEntry& note) { return note.id == id; });
    return found == base_.entries.cend() ? std::nullopt : std::optional(*found);
}

void KnowledgeStore::remove(const QUuid& id)
{
    std::erase_if(base_.entries, [&](const KnowledgeEntry& note) { return note.id == id; });
    generation_ += 1;
    entriesChanged(true, {});
}

void KnowledgeStore::removeAll()
{
    KnowledgeBase empty;
    if (writer_ && legacyFileURL_) {
        removeLegacy(*legacyFileURL_);
        // A memory file that would not go is then not taken over again at the next start.
        empty.migratedLegacy = modified(*legacyFileURL_).has_value();
    }
    base_ = std::move(empty);
    generation_ += 1;
    entriesChanged(true, {});
}

void KnowledgeStore::replace(KnowledgeBase document)
{
    base_ = std::move(document);
    generation_ += 1;
    entriesChanged(true, {});
}

void KnowledgeStore::save()
{
    if (writer_) {
        writer_->schedule([document = base_] { return std::optional(KnowledgeFileEncoding::encode(document)); });
    }
}

void KnowledgeStore::flush()
{
    if (writer_) {
        writer_->flush();
    }
}

void KnowledgeStore::recordChanged()
{
    emit baseChanged();
    save();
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
