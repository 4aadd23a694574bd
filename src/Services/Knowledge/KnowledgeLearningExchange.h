#pragma once

#include "Services/Knowledge/SuggestionOutcome.h"
#include "Services/Knowledge/WrittenMessage.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace KnowledgeLearning {

// A run of typed messages finished one after another in the same field and conversation, shown to
// the model once with its latest context instead of as several near-copies.
struct Exchange {
    // The written texts of all messages together stay within this many characters.
    static constexpr qsizetype characterLimit = 3000;
    // A message finished later than this after the previous one starts a new exchange.
    static constexpr qint64 gapSeconds = 900;

    WrittenMessage first;
    WrittenMessage last;
    QStringList written; // the opening text cut to the limit, later ones whole
    std::vector<SuggestionOutcome> suggestions;
    std::vector<qsizetype> positions; // in the batch, ascending

    Exchange(const WrittenMessage& message, qsizetype position);

    // Joins the message when it continues this exchange; leaves the exchange as it was otherwise.
    bool absorb(const WrittenMessage& message, qsizetype position);

    // Whether the next message answers the same conversation: its context quotes the beginning of
    // what was last sent, or still shows the last substantial line of the previous context.
    static bool continues(const WrittenMessage& previous, const WrittenMessage& next);
};

// The first twelve messages of a batch grouped into consecutive exchanges.
std::vector<Exchange> exchanges(const std::vector<WrittenMessage>& messages);

}
