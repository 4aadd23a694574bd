#include "Services/Knowledge/KnowledgeFileEncoding.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Utilities/PrivateJSONFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int legacyVersion = 1;

// One note of the earlier memory file. A note missing any field but `support`, or with one of the
// wrong type, is dropped alone.
struct LegacyNote {
    QUuid id;
    QString kind;
    QString subject;
    QString text;
    QDateTime created;
    QDateTime updated;
    std::optional<qint64> support;
};

// The earlier memory file, read only to be taken over. `notes` that is not a list, or a last run
// or summary of the wrong type, makes the whole file unreadable.
struct LegacyMemory {
    std::vector<LegacyNote> notes;
    std::optional<QDateTime> lastRun;
    std::optional<QString> lastSummary;
};

void from_json(const Json::json& j, LegacyNote& note)
{
    note.id = Json::strictValue<QUuid>(j.at("id"));
    note.kind = Json::strictValue<QString>(j.at("kind"));
    note.subject = Json::strictValue<QString>(j.at("subject"));
    note.text = Json::strictValue<QString>(j.at("text"));
    note.created = Json::strictValue<QDateTime>(j.at("created"));
    note.updated = Json::strictValue<QDateTime>(j.at("updated"));
    note.support = Json::optionalField<qint64>(j, "support");
}

void from_json(const Json::json& j, LegacyMemory& memory)
{
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "the memory file is not an object", &j);
    }
    memory.notes = Json::lossyArray<LegacyNote>(j, "notes");
    memory.lastRun = Json::optionalField<QDateTime>(j, "lastRun");
    memory.lastSummary = Json::optionalField<QString>(j, "lastSummary");
}

// An earlier note knew nothing of where it came from; it counts as typed, seen when last updated.
KnowledgeEntry converted(const LegacyNote& earlier, KnowledgeKind kind)
{
    KnowledgeEvidence seen;
    seen.date = earlier.updated;
    seen.source = KnowledgeSource::typed;
    KnowledgeEntry note = KnowledgeEntry::make(earlier.id, kind, earlier.subject, earlier.text, {}, earlier.created,
                                               earlier.updated, earlier.updated, earlier.support.value_or(1), {seen});
    if (kind == KnowledgeKind::person) {
        note.aliases = KnowledgeStore::withNameParts(note);
    }
    return note;
}

}

void KnowledgeStore::migrate(const QString& legacy, const QString& file, KnowledgeBase& document)
{
    const std::optional<QDateTime> legacyDate = modified(legacy);
    if (!legacyDate) {
        return;
    }
    if (document.migratedLegacy) {
        // Taken over before: only a memory file written since then has anything to add.
        const std::optional<QDateTime> fileDate = modified(file);
        if (fileDate && *legacyDate <= *fileDate) {
            removeLegacy(legacy);
            return;
        }
    }

    auto loaded = PrivateJSONFile::load<LegacyMemory>(legacy, legacyVersion);
    if (loaded.outcome == LoadOutcome::unreadable) {
        PrivateJSONFile::quarantine(legacy);
        return;
    }
    if (loaded.outcome != LoadOutcome::value) {
        return;
    }
    const LegacyMemory& memory = *loaded.value;

    QSet<QUuid> known;
    for (const KnowledgeEntry& note : document.entries) {
        known.insert(note.id);
    }
    for (const LegacyNote& earlier : memory.notes) {
        const std::optional<KnowledgeKind> kind = fromRaw<KnowledgeKind>(earlier.kind);
        // A note already kept is newer than its earlier copy; one id twice in the file is one note.
        if (!kind || known.contains(earlier.id)) {
            continue;
        }
        known.insert(earlier.id);
        document.entries.push_back(converted(earlier, *kind));
    }
    if (!document.lastRun) {
        document.lastRun = memory.lastRun;
        document.lastSummary = memory.lastSummary;
    }
    document.migratedLegacy = true;

    try {
        PrivateJSONFile::write(KnowledgeFileEncoding::encode(document), file, true);
    } catch (const PrivateJSONFile::WriteError&) {
        // The memory file stays; the next save writes its notes, and the next start then deletes it
        // as older than the knowledge file.
        return;
    }
    removeLegacy(legacy);
}

void KnowledgeStore::removeLegacy(const QString& legacy)
{
    QFile::remove(legacy);
    // Removing a folder that still holds anything fails, which leaves it as it should.
    QDir().rmdir(QFileInfo(legacy).absolutePath());
}
