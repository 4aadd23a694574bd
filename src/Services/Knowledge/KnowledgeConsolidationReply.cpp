#include "Services/Knowledge/KnowledgeConsolidationReply.h"

#include "Services/Knowledge/KnowledgeReplyReading.h"

#include <QSet>
#include <algorithm>

namespace KnowledgeConsolidation {

namespace {

using Json::json;
using KnowledgeReplyReading::optionalText;
using KnowledgeReplyReading::optionalTexts;
using KnowledgeReplyReading::Unreadable;

constexpr qsizetype textLimit = 240;
constexpr qsizetype subjectLimit = 80;

struct DecisionReading {
    std::optional<QString> action;
    std::optional<QString> id;
    QStringList ids;
    std::optional<QString> place; // the short id of a disagreement, under "for"
    std::optional<QString> subject;
    std::optional<QString> text;
};

DecisionReading readDecision(const json& element)
{
    if (!element.is_object()) {
        throw Unreadable {};
    }
    return {optionalText(element, "do"),  optionalText(element, "id"),      optionalTexts(element, "ids"),
            optionalText(element, "for"), optionalText(element, "subject"), optionalText(element, "text")};
}

template <typename Value>
std::optional<Value> lookUp(const QHash<QString, Value>& map, const std::optional<QString>& key)
{
    if (!key) {
        return std::nullopt;
    }
    const auto found = map.constFind(*key);
    return found == map.cend() ? std::nullopt : std::optional<Value>(*found);
}

std::optional<Decision> decision(const DecisionReading& reading, const Prepared& prepared)
{
    if (!reading.action) {
        return std::nullopt;
    }
    const std::optional<QUuid> note = lookUp(prepared.notes, reading.id);
    const std::optional<QString> context = lookUp(prepared.tensions, reading.place);
    const auto text = [&] { return KnowledgeReplyReading::cleaned(reading.text.value_or(QString()), textLimit); };
    // Told apart exactly as written apart from letter case: " revise" is no action.
    const QString action = reading.action->toLower();
    if (action == u"revise" && note) {
        if (const auto cleaned = text()) {
            return Revise {*note, *cleaned};
        }
    } else if ((action == u"split" || action == u"narrow") && note && context) {
        if (const auto cleaned = text()) {
            return action == u"split" ? Decision(Split {*note, *context, *cleaned})
                                      : Decision(Narrow {*note, *context, *cleaned});
        }
    } else if (action == u"merge") {
        std::vector<QUuid> ids;
        for (const QString& shortID : reading.ids) {
            const std::optional<QUuid> id = lookUp(prepared.notes, shortID);
            if (id && std::find(ids.cbegin(), ids.cend(), *id) == ids.cend()) {
                ids.push_back(*id);
            }
        }
        const auto subject = KnowledgeReplyReading::cleaned(reading.subject.value_or(QString()), subjectLimit);
        const auto cleaned = text();
        if (ids.size() >= 2 && subject && cleaned) {
            return Merge {std::move(ids), *subject, *cleaned};
        }
    } else if (action == u"dismiss" && note) {
        return Dismiss {*note};
    }
    return std::nullopt;
}

// The place key a split or narrowing is for.
std::optional<QString> placeOf(const Decision& decision)
{
    if (const auto* split = std::get_if<Split>(&decision)) {
        return split->context;
    }
    if (const auto* narrow = std::get_if<Narrow>(&decision)) {
        return narrow->context;
    }
    return std::nullopt;
}

bool hasTensionFrom(const KnowledgeEntry& note, const QString& context)
{
    return std::any_of(note.tensions.cbegin(), note.tensions.cend(),
                       [&](const KnowledgeTension& tension) { return tension.context == context; });
}

}

std::optional<std::vector<Decision>> parse(const QString& reply, const Prepared& prepared)
{
    const std::optional<json> object = KnowledgeReplyReading::object(reply);
    if (!object) {
        return std::nullopt;
    }
    const auto readings = KnowledgeReplyReading::readList<DecisionReading>(*object, "decisions", readDecision);
    if (!readings) {
        return std::nullopt;
    }
    std::vector<Decision> decisions;
    for (const DecisionReading& reading : *readings) {
        if (auto made = decision(reading, prepared)) {
            decisions.push_back(std::move(*made));
        }
    }
    return decisions;
}

bool allows(const Decision& decision, Pattern pattern)
{
    if (std::holds_alternative<Merge>(decision) || std::holds_alternative<Dismiss>(decision)) {
        return true;
    }
    if (std::holds_alternative<Revise>(decision)) {
        return pattern == Pattern::changedOverTime || pattern == Pattern::unclear;
    }
    return pattern == Pattern::oneContext || pattern == Pattern::unclear;
}

std::vector<Decision> validated(const std::vector<Decision>& decisions, const std::vector<Item>& items)
{
    QHash<QUuid, const KnowledgeEntry*> known;
    QHash<QUuid, Pattern> patterns;
    for (const Item& item : items) {
        known.insert(item.entry.id, &item.entry);
        patterns.insert(item.entry.id, item.pattern);
    }
    for (const Item& item : items) {
        for (const KnowledgeEntry& note : item.similar) {
            if (!known.contains(note.id)) {
                known.insert(note.id, &note);
            }
        }
    }

    const auto fitsItem = [&](const QUuid& id, const Decision& decision) {
        const auto pattern = patterns.constFind(id);
        return pattern != patterns.cend() && allows(decision, *pattern);
    };
    const auto fitsGroup = [&](const std::vector<QUuid>& ids) {
        return std::any_of(items.cbegin(), items.cend(), [&](const Item& item) {
            return std::all_of(ids.cbegin(), ids.cend(), [&](const QUuid& id) {
                return id == item.entry.id
                    || std::any_of(item.similar.cbegin(), item.similar.cend(),
                                   [&](const KnowledgeEntry& note) { return note.id == id; });
            });
        });
    };
    const auto isAlike = [&](const std::vector<QUuid>& ids) {
        const KnowledgeEntry* first = known.value(ids.front());
        return std::all_of(ids.cbegin(), ids.cend(), [&](const QUuid& id) {
            const KnowledgeEntry* note = known.value(id);
            return note->kind == first->kind && note->scope == first->scope;
        });
    };
    const auto isValid = [&](const Decision& decision) {
        if (const auto* merge = std::get_if<Merge>(&decision)) {
            return !merge->ids.empty()
                && std::all_of(merge->ids.cbegin(), merge->ids.cend(),
                               [&](const QUuid& id) { return known.contains(id); })
                && fitsGroup(merge->ids) && isAlike(merge->ids);
        }
        const QUuid id = ids(decision).front();
        const std::optional<QString> place = placeOf(decision);
        return fitsItem(id, decision) && (!place || hasTensionFrom(*known.value(id), *place));
    };

    std::vector<Decision> accepted;
    QHash<QUuid, qsizetype> timesNamed;
    for (const Decision& decision : decisions) {
        if (isValid(decision)) {
            accepted.push_back(decision);
            for (const QUuid& id : ids(decision)) {
                timesNamed[id] += 1;
            }
        }
    }
    // Two decisions about one note cannot both be carried out, and neither is known to be the one
    // the model meant.
    std::erase_if(accepted, [&](const Decision& decision) {
        const std::vector<QUuid> noteIDs = ids(decision);
        return std::any_of(noteIDs.cbegin(), noteIDs.cend(),
                           [&](const QUuid& id) { return timesNamed.value(id) != 1; });
    });
    return accepted;
}

}
