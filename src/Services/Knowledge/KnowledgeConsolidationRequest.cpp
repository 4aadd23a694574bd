#include "Services/Knowledge/KnowledgeConsolidationRequest.h"

#include "Services/Knowledge/KnowledgeLearningRequest.h"
#include "Utilities/Json.h"

#include <QLocale>
#include <QSet>

namespace KnowledgeConsolidation {

namespace {

using Json::json;

// "5 Mar 2026" in English whatever the user's language, as the rest of the request is English.
QString day(const QDateTime& date, const QTimeZone& zone)
{
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(date.toTimeZone(zone), QStringLiteral("d MMM yyyy"));
}

json noteObject(const KnowledgeEntry& note, const QString& shortID, const QDateTime& now, const QTimeZone& zone)
{
    json object = {{"id", shortID},
                   {"kind", toRaw(note.kind)},
                   {"subject", note.subject},
                   {"text", note.text},
                   {"trust", KnowledgeLearning::trust(note, now)}};
    Json::setIfPresent(object, "support", note.support.summary(now, zone));
    if (note.scope) {
        object["for"] = note.scope->label();
    }
    return object;
}

json waitingObject(const KnowledgeTension& tension, const QString& shortID, const QTimeZone& zone)
{
    const QString where = tension.place().phrase();
    return {{"id", shortID},
            {"says", tension.says},
            {"where", where.isEmpty() ? QStringLiteral("unknown") : where},
            {"when", day(tension.date, zone)}};
}

}

std::optional<Prepared> input(const std::vector<Item>& items, const QDateTime& now, const QTimeZone& zone)
{
    if (items.empty()) {
        return std::nullopt;
    }
    Prepared prepared;
    QHash<QUuid, QString> shortIDs;
    const auto shortID = [&](const KnowledgeEntry& note) {
        const auto found = shortIDs.constFind(note.id);
        if (found != shortIDs.cend()) {
            return *found;
        }
        const QString id = QStringLiteral("n%1").arg(shortIDs.size() + 1);
        shortIDs.insert(note.id, id);
        prepared.notes.insert(id, note.id);
        return id;
    };
    QSet<QUuid> itemNotes;
    for (const Item& item : items) {
        itemNotes.insert(item.entry.id);
    }

    json notes = json::array();
    std::vector<const KnowledgeEntry*> others;
    QSet<QUuid> listedOthers;
    for (const Item& item : items) {
        json waiting = json::array();
        for (const KnowledgeTension& tension : item.entry.tensions) {
            const QString id = QStringLiteral("t%1").arg(prepared.tensions.size() + 1);
            prepared.tensions.insert(id, tension.context);
            waiting.push_back(waitingObject(tension, id, zone));
        }
        json object = noteObject(item.entry, shortID(item.entry), now, zone);
        QStringList similar;
        for (const KnowledgeEntry& note : item.similar) {
            similar.append(shortID(note));
            if (!itemNotes.contains(note.id) && !listedOthers.contains(note.id)) {
                listedOthers.insert(note.id);
                others.push_back(&note);
            }
        }
        object["pattern"] = toRaw(item.pattern);
        if (!waiting.empty()) {
            object["waiting"] = std::move(waiting);
        }
        if (!similar.isEmpty()) {
            object["similar"] = similar;
        }
        notes.push_back(std::move(object));
    }

    json request = {{"notes", std::move(notes)}};
    if (!others.empty()) {
        json objects = json::array();
        for (const KnowledgeEntry* note : others) {
            objects.push_back(noteObject(*note, shortIDs.value(note->id), now, zone));
        }
        request["others"] = std::move(objects);
    }
    prepared.json = QString::fromUtf8(Json::dump(request));
    return prepared;
}

}
