#include "Services/Knowledge/KnowledgeLearningRequest.h"

#include "Services/Knowledge/KnowledgeLearningExchange.h"
#include "Services/Knowledge/KnowledgeLearningSuggestion.h"
#include "Utilities/Json.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>

namespace KnowledgeLearning {

namespace {

using Json::json;

// Fixed allowances for the keys and punctuation around each part of the request.
constexpr qsizetype requestOverhead = 64;
constexpr qsizetype noteOverhead = 96;
constexpr qsizetype messageOverhead = 120;
constexpr qsizetype suggestionOverhead = 72;
constexpr qsizetype changeOverhead = 24;
constexpr qsizetype listItemOverhead = 3;
constexpr qsizetype writtenItemOverhead = 4;
constexpr qsizetype sentAliases = 5;
constexpr std::size_t sentWaiting = 3;
constexpr qsizetype suggestionsPerMessage = 4;

qsizetype length(const QString& text)
{
    return TextMetrics::graphemeCount(text);
}

qsizetype listLength(const QStringList& texts, qsizetype perItem)
{
    qsizetype total = 0;
    for (const QString& text : texts) {
        total += length(text) + perItem;
    }
    return total;
}

struct Built {
    json object;
    qsizetype cost = 0;
};

Built noteObject(const KnowledgeEntry& note, const QString& shortID, bool includesDictated, const QDateTime& now)
{
    json object = {{"id", shortID},
                   {"kind", toRaw(note.kind)},
                   {"subject", note.subject},
                   {"text", note.text},
                   {"trust", trust(note, now)}};
    const QStringList aliases = note.aliases.mid(0, sentAliases);
    if (!aliases.isEmpty()) {
        object["aliases"] = aliases;
    }
    const std::optional<QString> support = note.support.summary(now);
    if (support) {
        object["support"] = *support;
    }
    if (note.scope) {
        object["for"] = note.scope->label();
    }
    QStringList waiting;
    for (const KnowledgeTension& tension : note.tensions) {
        if (includesDictated || tension.source != KnowledgeSource::dictated) {
            waiting.append(tension.says);
        }
    }
    waiting = waiting.mid(std::max<qsizetype>(waiting.size() - qsizetype(sentWaiting), 0));
    if (!waiting.isEmpty()) {
        object["waiting"] = waiting;
    }
    if (note.isDoubtful()) {
        object["doubt"] = note.signal.hasDropped() ? "Drafts written with it fared worse since it last changed"
                                                   : "Made rewriting worse in checks";
    }
    const qsizetype cost = length(note.subject) + length(note.text) + listLength(aliases, listItemOverhead)
        + (support ? length(*support) : 0) + listLength(waiting, listItemOverhead) + noteOverhead;
    return {std::move(object), cost};
}

Built suggestionObject(const Input::Suggestion& suggestion)
{
    json object = {{"ending", suggestion.ending}, {"suggested", suggestion.suggested}, {"taken", suggestion.taken}};
    qsizetype cost = length(suggestion.suggested) + length(suggestion.taken) + suggestionOverhead;
    if (suggestion.sent) {
        object["sent"] = *suggestion.sent;
        cost += length(*suggestion.sent);
    }
    if (suggestion.changes) {
        json changes = json::array();
        for (const Input::Change& change : *suggestion.changes) {
            changes.push_back({{"from", change.from}, {"to", change.to}});
            cost += length(change.from) + length(change.to) + changeOverhead;
        }
        object["changes"] = std::move(changes);
    }
    if (suggestion.notes) {
        object["notes"] = *suggestion.notes;
        cost += listLength(*suggestion.notes, listItemOverhead);
    }
    return {std::move(object), cost};
}

Built messageObject(const Exchange& exchange, const std::optional<QString>& writer, qsizetype contextLimit,
                    const QHash<QUuid, QString>& noteIDs)
{
    const WrittenMessage& first = exchange.first;
    json object = {{"source", first.source == KnowledgeSource::dictated ? "dictated" : "typed"},
                   {"app", first.appName},
                   {"kind", singularName(first.surface)}};
    qsizetype cost = messageOverhead;
    if (first.windowTitle) {
        object["window"] = *first.windowTitle;
        cost += length(*first.windowTitle);
    }
    if (first.site) {
        object["site"] = *first.site;
    }
    const MessageRecipients recipients = first.recipients.excluding(writer);
    if (!recipients.to.isEmpty()) {
        object["to"] = recipients.to;
        cost += listLength(recipients.to, listItemOverhead);
    }
    if (!recipients.copied.isEmpty()) {
        object["cc"] = recipients.copied;
        cost += listLength(recipients.copied, listItemOverhead);
    }
    const QString context = TextMetrics::lastGraphemes(exchange.last.context, contextLimit);
    if (!context.isEmpty()) {
        object["context"] = context;
        cost += length(context);
    }
    QStringList written;
    for (const QString& text : exchange.written) {
        if (!text.trimmed().isEmpty()) {
            written.append(text);
        }
    }
    object["written"] = written;
    cost += listLength(written, writtenItemOverhead);
    json suggestions = json::array();
    for (const SuggestionOutcome& outcome :
         SuggestionOutcome::mostTelling(exchange.suggestions, suggestionsPerMessage)) {
        Built built = suggestionObject(suggestion(outcome, noteIDs));
        suggestions.push_back(std::move(built.object));
        cost += built.cost;
    }
    if (!suggestions.empty()) {
        object["suggestions"] = std::move(suggestions);
    }
    return {std::move(object), cost};
}

}

QString trust(const KnowledgeEntry& note, const QDateTime& now)
{
    switch (note.confidence(now)) {
    case KnowledgeConfidence::tentative: return QStringLiteral("seen once");
    case KnowledgeConfidence::likely:
    case KnowledgeConfidence::doubtful: return QStringLiteral("likely");
    case KnowledgeConfidence::established: return QStringLiteral("established");
    }
    Q_UNREACHABLE();
}

std::optional<Prepared> input(const std::vector<WrittenMessage>& messages, const std::vector<KnowledgeEntry>& notes,
                              const std::optional<QString>& writer, qsizetype budget, qsizetype contextLimit,
                              bool includesDictated, const QDateTime& now)
{
    Prepared prepared;
    json request = json::object();
    if (writer) {
        request["writer"] = *writer;
    }
    qsizetype total = requestOverhead + (writer ? length(*writer) : 0);

    json noteObjects = json::array();
    QHash<QUuid, QString> noteIDs;
    for (std::size_t index = 0; index < notes.size(); ++index) {
        const QString shortID = QStringLiteral("n%1").arg(index + 1);
        Built built = noteObject(notes[index], shortID, includesDictated, now);
        if (total + built.cost > budget / 3) {
            break;
        }
        total += built.cost;
        noteObjects.push_back(std::move(built.object));
        prepared.notes.insert(shortID, notes[index].id);
        noteIDs.insert(notes[index].id, shortID);
    }
    request["notes"] = std::move(noteObjects);

    json messageObjects = json::array();
    for (const Exchange& exchange : exchanges(messages)) {
        Built built = messageObject(exchange, writer, contextLimit, noteIDs);
        if (total + built.cost > budget) {
            break;
        }
        total += built.cost;
        const QString shortID = QStringLiteral("m%1").arg(messageObjects.size() + 1);
        built.object["id"] = shortID;
        messageObjects.push_back(std::move(built.object));
        prepared.messages.insert(shortID, exchange.positions);
        prepared.included += static_cast<qsizetype>(exchange.positions.size());
    }
    if (messageObjects.empty()) {
        return std::nullopt;
    }
    request["messages"] = std::move(messageObjects);
    prepared.json = QString::fromUtf8(Json::dump(request));
    return prepared;
}

}
