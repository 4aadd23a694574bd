#include "Services/Knowledge/KnowledgeLearningReply.h"

#include "Services/Knowledge/KnowledgeLearning.h"
#include "Services/Knowledge/KnowledgeTension.h"
#include "Utilities/Json.h"
#include "Utilities/TextMetrics.h"

#include <QSet>
#include <algorithm>

namespace KnowledgeLearning {

namespace {

using Json::json;

constexpr std::size_t maximumNotes = 12;
constexpr std::size_t maximumTensions = 12;
constexpr qsizetype subjectLimit = 80;
constexpr qsizetype textLimit = 240;
constexpr qsizetype aliasLimit = 40;
constexpr qsizetype maximumAliases = 5;

// Thrown out of a reader to drop the one element being read.
struct Unreadable { };

std::optional<QString> optionalText(const json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        throw Unreadable {};
    }
    return QString::fromStdString(found->get<std::string>());
}

// The text elements of an array; other elements are dropped one by one.
QStringList texts(const json& array)
{
    QStringList result;
    for (const json& element : array) {
        if (element.is_string()) {
            result.append(QString::fromStdString(element.get<std::string>()));
        }
    }
    return result;
}

QStringList optionalTexts(const json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return {};
    }
    if (!found->is_array()) {
        throw Unreadable {};
    }
    return texts(*found);
}

struct NoteReading {
    std::optional<QString> id;
    std::optional<QString> kind;
    std::optional<QString> subject;
    std::optional<QString> text;
    QStringList aliases;
    QStringList from;
};

struct ConfirmationReading {
    std::optional<QString> id;
    QStringList from;
};

struct TensionReading {
    std::optional<QString> id;
    QStringList from;
    std::optional<QString> says;
};

NoteReading readNote(const json& element)
{
    if (!element.is_object()) {
        throw Unreadable {};
    }
    return {optionalText(element, "id"),   optionalText(element, "kind"),     optionalText(element, "subject"),
            optionalText(element, "text"), optionalTexts(element, "aliases"), optionalTexts(element, "from")};
}

// A bare text names the note alone; in the object form a wrongly typed key counts as missing.
ConfirmationReading readConfirmation(const json& element)
{
    if (element.is_string()) {
        return {QString::fromStdString(element.get<std::string>()), {}};
    }
    if (!element.is_object()) {
        throw Unreadable {};
    }
    ConfirmationReading reading;
    const auto id = element.find("id");
    if (id != element.end() && id->is_string()) {
        reading.id = QString::fromStdString(id->get<std::string>());
    }
    const auto from = element.find("from");
    if (from != element.end() && from->is_array()) {
        reading.from = texts(*from);
    }
    return reading;
}

TensionReading readTension(const json& element)
{
    if (!element.is_object()) {
        throw Unreadable {};
    }
    return {optionalText(element, "id"), optionalTexts(element, "from"), optionalText(element, "says")};
}

// The readable elements of a top-level list, or nothing when the key holds something else.
template <typename Reading>
std::optional<std::vector<Reading>> readList(const json& reply, const char* key, Reading (*read)(const json&))
{
    std::vector<Reading> readings;
    const auto found = reply.find(key);
    if (found == reply.end() || found->is_null()) {
        return readings;
    }
    if (!found->is_array()) {
        return std::nullopt;
    }
    for (const json& element : *found) {
        try {
            readings.push_back(read(element));
        } catch (const Unreadable&) {
        }
    }
    return readings;
}

QString clean(const QString& text)
{
    QString joined = text;
    joined.replace(u'\n', u' ');
    return joined.trimmed();
}

bool fits(const QString& text, qsizetype limit)
{
    return !text.isEmpty() && TextMetrics::graphemeCount(text) <= limit;
}

std::optional<json> replyObject(const QString& reply)
{
    const qsizetype open = reply.indexOf(u'{');
    const qsizetype close = reply.lastIndexOf(u'}');
    if (open < 0 || close <= open) {
        return std::nullopt;
    }
    std::optional<json> object = Json::parse(reply.sliced(open, close - open + 1).toUtf8());
    if (!object || !object->is_object()) {
        return std::nullopt;
    }
    return object;
}

}

std::optional<Update> parse(const QString& reply, const Prepared& prepared)
{
    const std::optional<json> object = replyObject(reply);
    if (!object) {
        return std::nullopt;
    }
    const auto notes = readList<NoteReading>(*object, "notes", readNote);
    const auto confirmations = readList<ConfirmationReading>(*object, "confirm", readConfirmation);
    const auto tensions = readList<TensionReading>(*object, "tension", readTension);
    std::optional<QStringList> removals;
    const auto remove = object->find("remove");
    if (remove == object->end() || remove->is_null()) {
        removals = QStringList {};
    } else if (remove->is_array()) {
        removals = texts(*remove);
    }
    if (!notes || !confirmations || !tensions || !removals) {
        return std::nullopt;
    }

    const auto positions = [&](const QStringList& ids) {
        std::vector<qsizetype> result;
        for (const QString& id : ids) {
            for (const qsizetype position : prepared.messages.value(id)) {
                if (std::find(result.begin(), result.end(), position) == result.end()) {
                    result.push_back(position);
                }
            }
        }
        std::sort(result.begin(), result.end());
        return result;
    };
    const auto noteID = [&](const std::optional<QString>& shortID) -> std::optional<QUuid> {
        if (!shortID || !prepared.notes.contains(*shortID)) {
            return std::nullopt;
        }
        return prepared.notes.value(*shortID);
    };

    Update update;
    for (std::size_t index = 0; index < std::min(notes->size(), maximumNotes); ++index) {
        const NoteReading& note = (*notes)[index];
        const std::optional<KnowledgeKind> kind =
            note.kind ? fromRaw<KnowledgeKind>(note.kind->toLower()) : std::nullopt;
        const QString subject = clean(note.subject.value_or(QString()));
        const QString text = clean(note.text.value_or(QString()));
        if (!kind || !fits(subject, subjectLimit) || !fits(text, textLimit) || !isSafe(subject) || !isSafe(text)) {
            continue;
        }
        QStringList aliases;
        for (const QString& alias : note.aliases) {
            const QString cleaned = clean(alias);
            if (aliases.size() < maximumAliases && fits(cleaned, aliasLimit) && isSafe(cleaned)) {
                aliases.append(cleaned);
            }
        }
        update.notes.push_back({noteID(note.id), *kind, subject, text, aliases, positions(note.from)});
    }

    for (const QString& shortID : *removals) {
        if (const auto id = noteID(shortID)) {
            update.remove.push_back(*id);
        }
    }

    QSet<QUuid> excluded(update.remove.begin(), update.remove.end());
    for (const Proposal& proposal : update.notes) {
        if (proposal.id) {
            excluded.insert(*proposal.id);
        }
    }
    for (const ConfirmationReading& confirmation : *confirmations) {
        const auto id = noteID(confirmation.id);
        if (!id || excluded.contains(*id)) {
            continue;
        }
        excluded.insert(*id); // confirmed once
        update.confirm.push_back({*id, positions(confirmation.from)});
    }

    for (std::size_t index = 0; index < std::min(tensions->size(), maximumTensions); ++index) {
        const TensionReading& tension = (*tensions)[index];
        const auto id = noteID(tension.id);
        if (!id || std::find(update.remove.begin(), update.remove.end(), *id) != update.remove.end() || !tension.says) {
            continue;
        }
        if (const auto says = KnowledgeTension::cleaned(*tension.says)) {
            update.tensions.push_back({*id, positions(tension.from), *says});
        }
    }
    return update;
}

}
