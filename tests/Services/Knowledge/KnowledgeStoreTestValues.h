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

// Where the person of note `number` was written to, in Mail.
inline SupportPlace personPlace(const QString& name, int number)
{
    return {SupportPlace::personKey(uuid(number)), std::nullopt, name, QStringLiteral("Mail"), InterfaceSurface::chat};
}

// A typed disagreement seen `count` times at the place, first and last the given days ago.
inline KnowledgeTension tension(int number, const SupportPlace& at, double daysAgo, qint64 count = 1)
{
    return {uuid(number),
            QStringLiteral("Says otherwise %1.").arg(number),
            at.key,
            at.person,
            at.app,
            at.surface,
            daysBefore(daysAgo),
            KnowledgeSource::typed,
            EvidenceCause::message,
            std::nullopt,
            count,
            daysBefore(daysAgo)};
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
