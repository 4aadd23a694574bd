#include "Services/Knowledge/KnowledgeLearningExchange.h"

#include "Utilities/CharacterProperties.h"
#include "Utilities/HorizontalSpace.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>

namespace KnowledgeLearning {

namespace {

constexpr qsizetype maximumMessages = 12;
constexpr qsizetype quotedStartLength = 60;
// Shorter lines ("Thanks!", "See you") recur in any thread and say nothing about which one it is.
constexpr qsizetype substantialLineLength = 12;

QStringList contextLines(const QString& context)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= context.size(); ++at) {
        if (at == context.size() || CharacterProperties::isLineBreak(context[at])) {
            if (at > start) {
                const QString line = HorizontalSpace::trimmed(QStringView(context).sliced(start, at - start));
                if (!line.isEmpty()) {
                    lines.append(line);
                }
            }
            start = at + 1;
        }
    }
    return lines;
}

qsizetype writtenLength(const QStringList& written)
{
    qsizetype total = 0;
    for (const QString& text : written) {
        total += TextMetrics::graphemeCount(text);
    }
    return total;
}

bool sameConversationPlace(const WrittenMessage& last, const WrittenMessage& message)
{
    return message.field && message.field == last.field && message.appName == last.appName
        && message.surface == last.surface && message.windowTitle == last.windowTitle && message.site == last.site
        && message.recipients.to == last.recipients.to && message.recipients.copied == last.recipients.copied;
}

}

Exchange::Exchange(const WrittenMessage& message, qsizetype position)
    : first(message)
    , last(message)
    , written {TextMetrics::firstGraphemes(message.written, characterLimit)}
    , suggestions(message.suggestions)
    , positions {position}
{
}

bool Exchange::absorb(const WrittenMessage& message, qsizetype position)
{
    if (message.source != KnowledgeSource::typed || last.source != KnowledgeSource::typed) {
        return false;
    }
    if (!sameConversationPlace(last, message)) {
        return false;
    }
    if (last.date.secsTo(message.date) > gapSeconds) {
        return false;
    }
    if (writtenLength(written) + TextMetrics::graphemeCount(message.written) > characterLimit) {
        return false;
    }
    if (!continues(last, message)) {
        return false;
    }
    last = message;
    written.append(message.written);
    suggestions.insert(suggestions.end(), message.suggestions.begin(), message.suggestions.end());
    positions.push_back(position);
    return true;
}

bool Exchange::continues(const WrittenMessage& previous, const WrittenMessage& next)
{
    const QString quotedStart = TextMetrics::firstGraphemes(previous.written.trimmed(), quotedStartLength);
    if (!quotedStart.isEmpty() && next.context.contains(quotedStart)) {
        return true;
    }
    const QStringList lines = contextLines(previous.context);
    const auto substantial = std::find_if(lines.rbegin(), lines.rend(), [](const QString& line) {
        return TextMetrics::graphemeCount(line) >= substantialLineLength;
    });
    return substantial != lines.rend() && next.context.contains(*substantial);
}

std::vector<Exchange> exchanges(const std::vector<WrittenMessage>& messages)
{
    std::vector<Exchange> grouped;
    const auto count = std::min<qsizetype>(static_cast<qsizetype>(messages.size()), maximumMessages);
    for (qsizetype position = 0; position < count; ++position) {
        const WrittenMessage& message = messages[static_cast<std::size_t>(position)];
        if (grouped.empty() || !grouped.back().absorb(message, position)) {
            grouped.emplace_back(message, position);
        }
    }
    return grouped;
}

}
