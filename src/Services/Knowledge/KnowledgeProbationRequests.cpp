#include "Services/Knowledge/KnowledgeProbationRequests.h"

#include "Services/Companion/WritingSuggestions.h"
#include "Services/Knowledge/KnowledgeGuidance.h"
#include "Utilities/Json.h"
#include "Utilities/TextDiff.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>

namespace KnowledgeProbationCheck {

namespace {

using Json::json;

constexpr qsizetype mostAboutWords = 12;

}

QString draftInput(const Item& item, const std::vector<KnowledgeEntry>& notes, const std::optional<QString>& writer)
{
    const WrittenMessage& message = item.message;
    json request = {{"app", message.appName},
                    {"kind", singularName(message.surface)},
                    {"about", about(message.written)},
                    {"notes", KnowledgeGuidance::lines(notes)}};
    const QStringList to = message.recipients.excluding(writer).to;
    if (!to.isEmpty()) {
        request["to"] = to;
    }
    const QString conversation =
        WritingSuggestions::redactingSecrets(WritingSuggestions::ending(message.context, longestText));
    if (!conversation.isEmpty()) {
        request["conversation"] = conversation;
    }
    return QString::fromUtf8(Json::dump(request));
}

QString about(const QString& text)
{
    const std::vector<TextToken> words = TextDiff::tokenize(text);
    const qsizetype count = qsizetype(words.size());
    const qsizetype kept = std::min(count, std::clamp<qsizetype>(count / 3, 1, mostAboutWords));
    QStringList opening;
    for (qsizetype position = 0; position < kept; ++position) {
        opening.append(words[std::size_t(position)].text);
    }
    return WritingSuggestions::redactingSecrets(opening.join(QLatin1Char(' ')));
}

QString judgeInput(const QString& sent, const QString& a, const QString& b)
{
    // The drafts are the model's own writing, so only what was sent can hold the writer's secrets.
    const json request = {
        {"sent", TextMetrics::firstGraphemes(WritingSuggestions::redactingSecrets(sent), longestText)},
        {"A", TextMetrics::firstGraphemes(a, longestText)},
        {"B", TextMetrics::firstGraphemes(b, longestText)}};
    return QString::fromUtf8(Json::dump(request));
}

}
