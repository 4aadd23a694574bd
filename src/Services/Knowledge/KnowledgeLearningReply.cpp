#include "Services/Knowledge/KnowledgeLearningReply.h"

#include "Services/Knowledge/KnowledgeReplyReading.h"
#include "Services/Knowledge/KnowledgeTension.h"
#include "Utilities/Json.h"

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

using KnowledgeReplyReading::optionalText;
using KnowledgeReplyReading::optionalTexts;
using KnowledgeReplyReading::readList;
using KnowledgeReplyReading::texts;
using KnowledgeReplyReading::Unreadable;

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

}

std::optional<Update> parse(const QString& reply, const Prepared& prepared)
{
    const std::optional<json> object = KnowledgeReplyReading::object(reply);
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
        const auto subject = KnowledgeReplyReading::cleaned(note.subject.value_or(QString()), subjectLimit);
        const auto text = KnowledgeReplyReading::cleaned(note.text.value_or(QString()), textLimit);
        if (!kind || !subject || !text) {
            continue;
        }
        QStringList aliases;
        for (const QString& alias : note.aliases) {
            const auto cleaned = KnowledgeReplyReading::cleaned(alias, aliasLimit);
            if (aliases.size() < maximumAliases && cleaned) {
                aliases.append(*cleaned);
            }
        }
        update.notes.push_back({noteID(note.id), *kind, *subject, *text, aliases, positions(note.from)});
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
