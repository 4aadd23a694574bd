#include "Services/Companion/WritingSuggestionEcho.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/LLMPostProcessingError.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <array>
#include <utility>

namespace WritingSuggestions {

namespace {

const QString markerPrefix = QStringLiteral("[TARVIK_");
const QString reasoningEnd = QStringLiteral("</think>");
const QString codeFence = QStringLiteral("```");
const QString paragraphBreak = QStringLiteral("\n\n");
const std::array<std::pair<QString, QString>, 3> quotePairs {{
    {QStringLiteral("\""), QStringLiteral("\"")},
    {QStringLiteral("\u201C"), QStringLiteral("\u201D")},
    {QStringLiteral("\u00AB"), QStringLiteral("\u00BB")},
}};
const QString closingPunctuation = QStringLiteral(".,;:!?)]}\u201D\u2019\u00BB\u2026");
const QString openingCharacters = QStringLiteral("([\u201C\u2018\u00AB\"'");
const QString continuationStops = QStringLiteral(".!?\u2026:");
const QString trailingMarks = QStringLiteral(".,;:!?\u2026");
const QString sentenceEnds = QStringLiteral(".!?\u2026");
const QString sentenceClosers = QStringLiteral(".!?\u2026\"'\u201D\u2019)]\u00BB");
constexpr qsizetype longestSuggestion = 3500;

// What follows the model's reasoning, without code fences.
QString withoutReasoningAndFences(const QString& reply)
{
    const qsizetype reasoning = reply.indexOf(reasoningEnd);
    QString text = reasoning >= 0 ? reply.mid(reasoning + reasoningEnd.size()) : reply;
    return text.remove(codeFence);
}

// One pair of wrapping quotes less per kind of quote, tried in order.
QString unquoted(const QString& text)
{
    QStringList characters = TextMetrics::graphemes(text);
    for (const auto& [opening, closing] : quotePairs) {
        if (characters.size() > 2 && characters.front() == opening && characters.back() == closing) {
            characters = characters.mid(1, characters.size() - 2);
        }
    }
    return characters.join(QString());
}

QStringList droppingLeadingWhile(QStringList characters, bool (*test)(const QString&))
{
    while (!characters.isEmpty() && test(characters.front())) {
        characters.removeFirst();
    }
    return characters;
}

QStringList droppingTrailingWhile(QStringList characters, bool (*test)(const QString&))
{
    while (!characters.isEmpty() && test(characters.back())) {
        characters.removeLast();
    }
    return characters;
}

bool isLineBreakOrSpace(const QString& character)
{
    return isLineBreak(character) || character == QLatin1String(" ");
}

std::optional<QString> firstVisible(const QString& text, bool (*skipped)(const QString&))
{
    const QStringList characters = droppingLeadingWhile(TextMetrics::graphemes(text), skipped);
    return characters.isEmpty() ? std::nullopt : std::optional(characters.front());
}

std::optional<QString> lastVisible(const QString& text, bool (*skipped)(const QString&))
{
    const QStringList characters = droppingTrailingWhile(TextMetrics::graphemes(text), skipped);
    return characters.isEmpty() ? std::nullopt : std::optional(characters.back());
}

// A terminal prompt takes one line: the lines joined by single spaces, the leading spaces kept.
QString onOneLine(const QString& text)
{
    const QStringList characters = TextMetrics::graphemes(text);
    const qsizetype leadingSpaces =
        std::find_if_not(characters.begin(), characters.end(),
                         [](const QString& character) { return character == QLatin1String(" "); })
        - characters.begin();
    QStringList lines;
    QStringList line;
    const auto addLine = [&] {
        const QString trimmed =
            droppingTrailingWhile(droppingLeadingWhile(line, isSpaceOrTab), isSpaceOrTab).join(QString());
        if (!trimmed.isEmpty()) {
            lines.append(trimmed);
        }
        line.clear();
    };
    for (const QString& character : characters) {
        if (isLineBreak(character)) {
            addLine();
        } else {
            line.append(character);
        }
    }
    addLine();
    return QString(leadingSpaces, QLatin1Char(' ')) + lines.join(QLatin1Char(' '));
}

// The rewrite in the selection's place: punctuation that already follows the selection not
// doubled, the selection's own spacing kept around it.
QString fittingRewrite(const QString& text, const QString& after, const QString& selected)
{
    QStringList characters = TextMetrics::graphemes(text);
    const std::optional<QString> following = firstVisible(after, isInvisible);
    const std::optional<QString> selectionEnd = lastVisible(selected, isWhiteSpace);
    if (following && isTrailingMark(*following) && !(selectionEnd && isTrailingMark(*selectionEnd))) {
        while (!characters.isEmpty() && isTrailingMark(characters.back())) {
            characters.removeLast();
        }
    }
    const QStringList selection = TextMetrics::graphemes(selected);
    const qsizetype limit = std::max(longestSuggestion, 2 * selection.size());
    const QStringList leading =
        QStringList(selection.begin(), std::find_if_not(selection.begin(), selection.end(), isWhiteSpace));
    const QStringList inner = droppingLeadingWhile(selection, isWhiteSpace);
    const QStringList trailing(std::find_if_not(inner.rbegin(), inner.rend(), isWhiteSpace).base(), inner.end());
    return leading.join(QString()) + characters.mid(0, limit).join(QString()) + trailing.join(QString());
}

// The run of word characters at the start or end of the characters.
QStringList leadingWord(const QStringList& characters)
{
    return QStringList(characters.begin(), std::find_if_not(characters.begin(), characters.end(), isWordCharacter));
}

QStringList trailingWord(const QStringList& characters)
{
    return QStringList(std::find_if_not(characters.rbegin(), characters.rend(), isWordCharacter).base(),
                       characters.end());
}

QString joinedWithBefore(const QString& suggestion, const QString& before, const WordTest& isWord)
{
    const QStringList beforeCharacters =
        droppingTrailingWhile(droppingLeadingWhile(TextMetrics::graphemes(before), isInvisible), isInvisible);
    const QStringList characters = TextMetrics::graphemes(suggestion);
    if (beforeCharacters.isEmpty() || isWhiteSpace(beforeCharacters.back())) {
        return droppingLeadingWhile(characters, isSpaceOrTab).join(QString());
    }
    if (characters.isEmpty() || isWhiteSpace(characters.front())) {
        return suggestion;
    }
    const QString& last = beforeCharacters.back();
    const QString& first = characters.front();
    const QString spaced = QLatin1Char(' ') + suggestion;
    if (!isWordCharacter(last) || !isWordCharacter(first)) {
        const bool opens = isWordCharacter(first) || isOneOf(first, openingCharacters);
        return isOneOf(last, closingPunctuation) && opens ? spaced : suggestion;
    }
    const QString left = trailingWord(beforeCharacters).join(QString());
    const QStringList rightCharacters = leadingWord(characters);
    const QString right = rightCharacters.join(QString());
    if (left.compare(right, Qt::CaseInsensitive) == 0) {
        return characters.mid(rightCharacters.size()).join(QString());
    }
    if (right.toLower().startsWith(left.toLower()) && !isWord(left)) {
        return characters.mid(TextMetrics::graphemeCount(left)).join(QString());
    }
    return continuesWord(left, right, isWord) ? suggestion : spaced;
}

}

bool isTrailingMark(const QString& character)
{
    return isOneOf(character, trailingMarks);
}

std::optional<Abstention> abstention(const QString& reply)
{
    const QString text = unquoted(withoutReasoningAndFences(reply).trimmed());
    if (isBlank(text)) {
        throw LLMPostProcessingError(LLMPostProcessingError::Case::invalidResponse);
    }
    if (!text.contains(markerPrefix)) {
        return std::nullopt;
    }
    for (const Abstention marker : {Abstention::insufficientContext, Abstention::nothingToAdd}) {
        if (text == toRaw(marker)) {
            return marker;
        }
    }
    throw LLMPostProcessingError(LLMPostProcessingError::Case::rejectedOutput);
}

std::optional<QString> clean(const QString& reply, Kind kind, const QString& before, const QString& after,
                             const QString& selected, bool oneLine, bool screenContinuation, const WordTest& isWord)
{
    QString text = withoutReasoningAndFences(reply);
    if (text.contains(markerPrefix)) {
        return std::nullopt;
    }
    // A draft keeps its leading white space: it may be the space that joins it to the caret.
    text = kind == Kind::draft ? droppingTrailingWhile(TextMetrics::graphemes(text), isLineBreakOrSpace).join(QString())
                               : text.trimmed();
    text = unquoted(text);
    if (kind == Kind::draft) {
        const std::optional<QString> continuation = WritingSuggestionEcho::removing(text, before);
        if (!continuation) {
            return std::nullopt;
        }
        text = *continuation;
        if (screenContinuation) {
            text = WritingSuggestionEcho::removingSuffix(text, after);
            const std::optional<QString> lastWritten = lastVisible(before, isWhiteSpace);
            if (lastWritten && !isOneOf(*lastWritten, continuationStops)) {
                text = droppingLeadingWhile(TextMetrics::graphemes(text), isWhiteSpace).join(QString());
            }
        }
    }
    if (oneLine) {
        text = onOneLine(text);
    }
    switch (kind) {
    case Kind::reply: text = TextMetrics::firstGraphemes(text, longestSuggestion); break;
    case Kind::rewrite: text = fittingRewrite(text, after, selected); break;
    case Kind::draft:
        text = TextMetrics::firstGraphemes(joining(text, before, after, isWord), longestSuggestion);
        break;
    }
    return isBlank(text) ? std::nullopt : std::optional(text);
}

QString joining(const QString& suggestion, const QString& before, const QString& after, const WordTest& isWord)
{
    QString joined = joinedWithBefore(suggestion, before, isWord);
    const std::optional<QString> following = firstVisible(after, isInvisible);
    const QStringList characters = TextMetrics::graphemes(joined);
    if (following && isWordCharacter(*following) && !characters.isEmpty() && !isWhiteSpace(characters.back())) {
        joined += QLatin1Char(' ');
    }
    return joined;
}

std::optional<QString> remainder(const QString& shown, const QString& typed)
{
    if (typed.isEmpty()) {
        return shown;
    }
    const QStringList shownCharacters = TextMetrics::graphemes(shown);
    const QStringList typedCharacters = TextMetrics::graphemes(typed);
    if (shownCharacters.mid(0, typedCharacters.size()) != typedCharacters) {
        return std::nullopt;
    }
    const QString rest = shownCharacters.mid(typedCharacters.size()).join(QString());
    return rest.trimmed().isEmpty() ? std::nullopt : std::optional(rest);
}

std::optional<QString> nextSentence(const QString& text)
{
    const QStringList characters = TextMetrics::graphemes(text);
    const qsizetype start = std::find_if_not(characters.begin(), characters.end(), isWhiteSpace) - characters.begin();
    if (start == characters.size()) {
        return std::nullopt;
    }
    for (qsizetype index = start; index < characters.size(); ++index) {
        if (isLineBreak(characters[index])) {
            return characters.mid(0, index).join(QString());
        }
        if (!isOneOf(characters[index], sentenceEnds)) {
            continue;
        }
        qsizetype end = index + 1;
        while (end < characters.size() && isOneOf(characters[end], sentenceClosers)) {
            ++end;
        }
        if (end == characters.size() || isWhiteSpace(characters[end])) {
            return characters.mid(0, end).join(QString());
        }
        index = end - 1;
    }
    return text;
}

std::optional<QString> nextParagraph(const QString& text)
{
    const QStringList characters = TextMetrics::graphemes(text);
    const qsizetype start = std::find_if_not(characters.begin(), characters.end(), isWhiteSpace) - characters.begin();
    if (start == characters.size()) {
        return std::nullopt;
    }
    const QString leading = characters.mid(0, start).join(QString());
    const QString rest = characters.mid(start).join(QString());
    const qsizetype paragraphEnd = rest.indexOf(paragraphBreak);
    return paragraphEnd < 0 ? text : leading + rest.left(paragraphEnd);
}

bool leavesMore(const std::optional<QString>& part, const QString& text)
{
    if (!part) {
        return false;
    }
    const QStringList rest = TextMetrics::graphemes(text).mid(TextMetrics::graphemeCount(*part));
    return !std::ranges::all_of(rest, isWhiteSpace);
}

}
