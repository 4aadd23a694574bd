#include "Services/Companion/WritingSuggestionEcho.h"

#include "Services/Companion/WritingSuggestions.h"
#include "Utilities/CharacterProperties.h"
#include "Utilities/TextMetrics.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace WritingSuggestionEcho {

namespace {

// A text as compared: one entry per normalized character, and for each the position in the
// original text just after the character it came from.
struct Normalized {
    QStringList characters;
    std::vector<qsizetype> ends;

    qsizetype size() const { return characters.size(); }
};

const QString space = QStringLiteral(" ");
constexpr qsizetype shortestRestatement = 8;
constexpr qsizetype longestOneWordlessEcho = 7;
const QString restatementPunctuation = QStringLiteral(".,!?:;");

Normalized normalized(const QString& text)
{
    Normalized result;
    const QStringList characters = TextMetrics::graphemes(text);
    const std::vector<qsizetype> ends = TextMetrics::graphemeEnds(text);
    for (qsizetype index = 0; index < characters.size(); ++index) {
        QString character = characters[index];
        character.removeIf([](QChar unit) { return WritingSuggestions::invisibles().contains(unit); });
        if (character.isEmpty()) {
            continue;
        }
        if (WritingSuggestions::isWhiteSpace(character)) {
            if (!result.characters.isEmpty() && result.characters.back() != space) {
                result.characters.append(space);
                result.ends.push_back(ends[index]);
            }
            continue;
        }
        for (const QString& lowered : TextMetrics::graphemes(character.toLower())) {
            result.characters.append(lowered);
            result.ends.push_back(ends[index]);
        }
    }
    if (!result.characters.isEmpty() && result.characters.back() == space) {
        result.characters.removeLast();
        result.ends.pop_back();
    }
    return result;
}

// Where the end of `first` runs on as the start of `second`.
struct Overlap {
    qsizetype length = 0;
    // The shared run begins inside a word of `first`, so it is no echo.
    bool startsInsideWord = false;
    // The character of `second` after the shared run.
    std::optional<QString> next;
};

// The longest end of `first` that is also a start of `second`, found by the prefix function of
// `second` in time linear in both.
Overlap overlap(const Normalized& first, const Normalized& second)
{
    const QStringList& pattern = second.characters;
    const qsizetype patternLength = pattern.size();
    std::vector<qsizetype> prefix(patternLength, 0);
    for (qsizetype index = 1, matched = 0; index < patternLength; ++index) {
        while (matched > 0 && pattern[index] != pattern[matched]) {
            matched = prefix[matched - 1];
        }
        if (pattern[index] == pattern[matched]) {
            ++matched;
        }
        prefix[index] = matched;
    }
    qsizetype matched = 0;
    for (const QString& character : first.characters) {
        while (matched > 0 && (matched == patternLength || pattern[matched] != character)) {
            matched = prefix[matched - 1];
        }
        if (matched < patternLength && pattern[matched] == character) {
            ++matched;
        }
    }
    const qsizetype firstLength = first.size();
    return {matched,
            matched < firstLength && WritingSuggestions::isWordCharacter(first.characters[firstLength - matched - 1]),
            matched < patternLength ? std::optional(pattern[matched]) : std::nullopt};
}

// Whether a repeated slice is worth cutting: a single word only when it is the whole other text
// and does not run on into a longer word; several words when whole or longer than 7 characters.
bool isEcho(const QStringList& slice, bool whole, const std::optional<QString>& next)
{
    if (std::none_of(slice.begin(), slice.end(), CharacterProperties::isLetter)) {
        return false;
    }
    const qsizetype words = slice.join(QString()).split(space, Qt::SkipEmptyParts).size();
    if (words <= 1) {
        return whole && slice.size() >= 2 && (!next || !WritingSuggestions::isWordCharacter(*next));
    }
    return whole || slice.size() > longestOneWordlessEcho;
}

bool isWhiteSpaceOrInvisible(const QString& character)
{
    return WritingSuggestions::isWhiteSpace(character) || WritingSuggestions::isInvisible(character);
}

// The line breaks among the white space and invisibles that end the text.
qsizetype trailingLineBreaks(const QString& text)
{
    const QStringList characters = TextMetrics::graphemes(text);
    qsizetype breaks = 0;
    for (auto character = characters.rbegin(); character != characters.rend() && isWhiteSpaceOrInvisible(*character);
         ++character) {
        breaks += WritingSuggestions::isLineBreak(*character) ? 1 : 0;
    }
    return breaks;
}

// The rest of the reply after the echo, with as many line breaks dropped from its start as the
// text before the caret already ends with.
QString afterEcho(const QString& rest, const QString& before)
{
    QStringList characters = TextMetrics::graphemes(rest);
    for (qsizetype breaks = trailingLineBreaks(before);
         breaks > 0 && !characters.isEmpty() && isWhiteSpaceOrInvisible(characters.front());) {
        breaks -= WritingSuggestions::isLineBreak(characters.front()) ? 1 : 0;
        characters.removeFirst();
    }
    while (!characters.isEmpty() && WritingSuggestions::isInvisible(characters.front())) {
        characters.removeFirst();
    }
    return characters.join(QString());
}

// Whether the last character that is not invisible is white space.
bool endsWithWhiteSpace(const QString& text)
{
    const QStringList characters = TextMetrics::graphemes(text);
    const auto last = std::find_if_not(characters.rbegin(), characters.rend(), WritingSuggestions::isInvisible);
    return last != characters.rend() && WritingSuggestions::isWhiteSpace(*last);
}

std::optional<QString> restatement(const QString& reply, const Normalized& normalReply, const Normalized& normalBefore)
{
    const qsizetype shorter = std::min(normalReply.size(), normalBefore.size());
    qsizetype common = 0;
    while (common < shorter && normalReply.characters[common] == normalBefore.characters[common]) {
        ++common;
    }
    if (common < shortestRestatement) {
        return reply;
    }
    const QStringList start = normalReply.characters.mid(0, common);
    const bool punctuated = std::any_of(start.begin(), start.end(), [](const QString& character) {
        return WritingSuggestions::isOneOf(character, restatementPunctuation);
    });
    return punctuated && isEcho(start, false, std::nullopt) ? std::nullopt : std::optional(reply);
}

}

std::optional<QString> removing(const QString& reply, const QString& before)
{
    const Normalized normalBefore = normalized(before);
    const Normalized normalReply = normalized(reply);
    if (normalBefore.size() == 0 || normalReply.size() == 0) {
        return reply;
    }
    const Overlap shared = overlap(normalBefore, normalReply);
    if (shared.length == 0 || shared.startsInsideWord
        || !isEcho(normalReply.characters.mid(0, shared.length), shared.length == normalBefore.size(), shared.next)) {
        return restatement(reply, normalReply, normalBefore);
    }
    // The user finished a word with a space, and the reply goes on to extend it.
    if (endsWithWhiteSpace(before) && WritingSuggestions::isWordCharacter(normalBefore.characters.back()) && shared.next
        && WritingSuggestions::isWordCharacter(*shared.next)) {
        return std::nullopt;
    }
    return afterEcho(reply.mid(normalReply.ends[shared.length - 1]), before);
}

QString removingSuffix(const QString& reply, const QString& after)
{
    const Normalized normalReply = normalized(reply);
    const Normalized normalAfter = normalized(after);
    if (normalReply.size() == 0 || normalAfter.size() == 0) {
        return reply;
    }
    const Overlap shared = overlap(normalReply, normalAfter);
    QString text = reply;
    if (shared.length > 0 && !shared.startsInsideWord
        && isEcho(normalAfter.characters.mid(0, shared.length), shared.length == normalAfter.size(), shared.next)) {
        const qsizetype kept = normalReply.size() - shared.length;
        text = kept == 0 ? QString() : reply.left(normalReply.ends[kept - 1]);
        while (!text.isEmpty() && text.back().isSpace()) {
            text.chop(1);
        }
    }
    const QStringList afterCharacters = TextMetrics::graphemes(after);
    const auto firstVisible =
        std::find_if_not(afterCharacters.begin(), afterCharacters.end(), WritingSuggestions::isWhiteSpace);
    if (firstVisible != afterCharacters.end() && WritingSuggestions::isTrailingMark(*firstVisible)
        && text.endsWith(*firstVisible)) {
        text.chop(1);
    }
    return text;
}

}
