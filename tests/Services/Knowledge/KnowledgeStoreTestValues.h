#pragma once

#include "Services/Knowledge/KnowledgeLearningTestValues.h"
#include "Services/Knowledge/KnowledgeStore.h"

#include <QTimeZone>
#include <memory>

// Notes, messages and in-memory stores for the knowledge store's tests.
namespace KnowledgeStoreTestValues {

using KnowledgeLearningTestValues::uuid;

inline const QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());

inline QDateTime secondsBefore(qint64 seconds)
{
    return now.addSecs(-seconds);
}

inline QDateTime daysBefore(double days)
{
    return now.addMSecs(-static_cast<qint64>(days * 86400000.0));
}

// A note confirmed and changed a day ago, numbered for its id.
inline KnowledgeEntry note(int number, KnowledgeKind kind, const QString& subject, const QString& text,
                           qint64 confirmations = 1)
{
    return KnowledgeEntry::make(uuid(number), kind, subject, text, {}, daysBefore(1), std::nullopt, std::nullopt,
                                confirmations, {});
}

// A typed message finished an hour ago in the app, written to the recipient when one is given.
inline WrittenMessage message(const QString& app, const std::optional<QString>& to = std::nullopt,
                              const QDateTime& date = secondsBefore(3600))
{
    WrittenMessage written;
    written.date = date;
    written.appName = app;
    written.surface = InterfaceSurface::chat;
    if (to) {
        written.recipients.to = QStringList {*to};
    }
    return written;
}

inline SupportPlace place(const QString& app)
{
    return SupportPlace::make(std::nullopt, app, InterfaceSurface::chat);
}

inline std::vector<QUuid> idsOf(const std::vector<KnowledgeEntry>& notes)
{
    std::vector<QUuid> ids;
    for (const KnowledgeEntry& note : notes) {
        ids.push_back(note.id);
    }
    return ids;
}

// A store in memory over the notes; the writer has no name, so no recipient is taken for them.
inline std::unique_ptr<KnowledgeStore> store(std::vector<KnowledgeEntry> notes)
{
    KnowledgeBase document;
    document.entries = std::move(notes);
    return std::make_unique<KnowledgeStore>(std::move(document), [] { return std::optional<QString>(); });
}

inline const KnowledgeEntry* find(const KnowledgeStore& store, const QUuid& id)
{
    for (const KnowledgeEntry& note : store.base().entries) {
        if (note.id == id) {
            return &note;
        }
    }
    return nullptr;
}

}
