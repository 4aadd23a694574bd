#include "Services/Knowledge/KnowledgeLearningSuggestion.h"

#include "Utilities/TextDiff.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>

namespace KnowledgeLearning {

namespace {

constexpr qsizetype suggestionTextLimit = 1500;
constexpr qsizetype changeTextLimit = 200;
constexpr std::size_t maximumChanges = 12;

QString wordsOf(const std::vector<TextToken>& tokens, const IndexRange& range)
{
    QStringList words;
    for (qsizetype index = range.start; index < range.end; ++index) {
        words.append(tokens[static_cast<std::size_t>(index)].text);
    }
    return TextMetrics::firstGraphemes(words.join(u' '), changeTextLimit);
}

}

QString name(SuggestionOutcome::Ending ending)
{
    switch (ending) {
    case SuggestionOutcome::Ending::taken: return QStringLiteral("taken");
    case SuggestionOutcome::Ending::removed: return QStringLiteral("removed");
    case SuggestionOutcome::Ending::turnedDown: return QStringLiteral("turned down");
    case SuggestionOutcome::Ending::notUsed: return QStringLiteral("not used");
    }
    Q_UNREACHABLE();
}

Input::Suggestion suggestion(const SuggestionOutcome& outcome, const QHash<QUuid, QString>& noteIDs)
{
    Input::Suggestion result;
    const SuggestionOutcome::Ending ending = outcome.ending();
    result.ending = name(ending);
    result.suggested = TextMetrics::firstGraphemes(outcome.suggested, suggestionTextLimit);
    result.taken = TextMetrics::firstGraphemes(outcome.taken, suggestionTextLimit);
    if (ending == SuggestionOutcome::Ending::taken && outcome.sent) {
        result.sent = TextMetrics::firstGraphemes(*outcome.sent, suggestionTextLimit);
        auto found = changes(result.taken, *result.sent);
        if (!found.empty()) {
            result.changes = std::move(found);
        }
    }
    QStringList notes;
    for (const QUuid& note : outcome.notes) {
        const auto shortID = noteIDs.constFind(note);
        if (shortID != noteIDs.constEnd()) {
            notes.append(*shortID);
        }
    }
    if (!notes.isEmpty()) {
        result.notes = notes;
    }
    return result;
}

std::vector<Input::Change> changes(const QString& taken, const QString& sent)
{
    const std::vector<TextToken> before = TextDiff::tokenize(taken);
    const std::vector<TextToken> after = TextDiff::tokenize(sent);
    const bool sameWords =
        std::equal(before.begin(), before.end(), after.begin(), after.end(),
                   [](const TextToken& left, const TextToken& right) { return left.text == right.text; });
    if (sameWords) {
        return {};
    }
    const std::vector<TextDiff::EditSpan> spans = TextDiff::editSpans(TextDiff::align(before, after, true));
    std::vector<Input::Change> result;
    for (std::size_t index = 0; index < std::min(spans.size(), maximumChanges); ++index) {
        result.push_back({wordsOf(before, spans[index].a), wordsOf(after, spans[index].b)});
    }
    return result;
}

}
