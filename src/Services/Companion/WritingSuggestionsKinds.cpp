#include "Services/Companion/WritingSuggestions.h"
#include "Services/Companion/WrittenText.h"
#include "Services/Observation/WritingLook.h"
#include "Services/Observation/WritingObserver.h"
#include "Utilities/CharacterProperties.h"
#include "Utilities/TextMetrics.h"

#include <QRegularExpression>
#include <algorithm>

namespace WritingSuggestions {

namespace {

constexpr qsizetype longestRewrite = 6000;
constexpr double emptyFieldIdle = 1.4;
constexpr qsizetype emptyFieldNearbyWords = 8;
constexpr double continuationIdle = 1.1;
constexpr qsizetype enoughWords = 12;
constexpr qsizetype enoughNearbyWords = 20;
constexpr double plainShare = 0.75;

const QString codeCharacters = QStringLiteral("/\\=|$`&<>~{}");
const QString wordPunctuation = QStringLiteral(".,;:!?\"'\u201C\u201D\u2018\u2019()");
const QStringList inputPromptMarks {QStringLiteral("\u276F"), QStringLiteral("\u203A"), QStringLiteral(">"),
                                    QStringLiteral("$"),      QStringLiteral("%"),      QStringLiteral("#"),
                                    QStringLiteral("\u03BB")};
const QStringList promptMarks = inputPromptMarks + QStringList {QStringLiteral("\u2502"), QStringLiteral("|")};

bool isLineFeed(const QString& character)
{
    return character == QLatin1String("\n");
}

// The characters of `characters` from the first that `skipped` does not pass over.
QStringList droppingLeading(const QStringList& characters, const std::function<bool(const QString&)>& skipped)
{
    const auto first = std::find_if_not(characters.begin(), characters.end(), skipped);
    return QStringList(first, characters.end());
}

// The text after the caret up to its line's end.
QStringList restOfLine(const QString& after)
{
    const QStringList characters = TextMetrics::graphemes(after);
    return QStringList(characters.begin(), std::find_if(characters.begin(), characters.end(), isLineBreak));
}

bool isAtEndOfLine(const WritingLook& look)
{
    const bool isTerminal = look.surface == InterfaceSurface::terminal;
    const QStringList rest = restOfLine(look.after);
    return std::all_of(rest.begin(), rest.end(), [&](const QString& character) {
        return isWhiteSpace(character) || isInvisible(character) || (isTerminal && isFrame(character));
    });
}

QString lastLine(const QString& text)
{
    // The last line that holds anything: line breaks at the end are passed over.
    qsizetype end = text.size();
    while (end > 0 && CharacterProperties::isLineBreak(text[end - 1])) {
        --end;
    }
    qsizetype start = end;
    while (start > 0 && !CharacterProperties::isLineBreak(text[start - 1])) {
        --start;
    }
    return text.mid(start, end - start);
}

bool isPlainWord(const QString& word)
{
    QStringList characters = TextMetrics::graphemes(word);
    const auto isPunctuation = [](const QString& character) { return isOneOf(character, wordPunctuation); };
    while (!characters.isEmpty() && isPunctuation(characters.front())) {
        characters.removeFirst();
    }
    while (!characters.isEmpty() && isPunctuation(characters.back())) {
        characters.removeLast();
    }
    return !characters.isEmpty() && std::all_of(characters.begin(), characters.end(), [](const QString& character) {
        return CharacterProperties::isLetter(character) || isOneOf(character, QStringLiteral("'\u2019-"));
    });
}

// The caret ends a paragraph: only white space and frame follow it, or an empty line does.
// Invisible characters are passed over wherever they are: web composers leave them in empty
// lines, and a zero-width joiner would otherwise join a space into a character of its own.
bool endsParagraph(QString after)
{
    after.removeIf([](QChar unit) { return invisibles().contains(unit); });
    const auto isSpaceTabOrFrame = [](const QString& character) {
        return isSpaceOrTab(character) || isFrame(character);
    };
    const QStringList rest = droppingLeading(TextMetrics::graphemes(after), isSpaceTabOrFrame);
    if (std::all_of(rest.begin(), rest.end(),
                    [](const QString& character) { return isWhiteSpace(character) || isFrame(character); })) {
        return true;
    }
    if (!isLineFeed(rest.front())) {
        return false;
    }
    const QStringList nextLine = droppingLeading(rest.mid(1), isSpaceOrTab);
    return !nextLine.isEmpty() && isLineFeed(nextLine.front());
}

}

QString toRaw(Kind kind)
{
    switch (kind) {
    case Kind::draft: return QStringLiteral("draft");
    case Kind::reply: return QStringLiteral("reply");
    case Kind::rewrite: return QStringLiteral("rewrite");
    }
    return {};
}

bool isWhiteSpace(const QString& character)
{
    return !character.isEmpty() && character.front().isSpace();
}

bool isLineBreak(const QString& character)
{
    return !character.isEmpty() && CharacterProperties::isLineBreak(character.front());
}

bool isInvisible(const QString& character)
{
    return !character.isEmpty()
        && std::all_of(character.begin(), character.end(), [](QChar unit) { return invisibles().contains(unit); });
}

bool isFrame(const QString& character)
{
    return !character.isEmpty() && std::all_of(character.begin(), character.end(), [](QChar unit) {
        return unit.unicode() >= 0x2500 && unit.unicode() <= 0x259F;
    });
}

bool isWordCharacter(const QString& character)
{
    return CharacterProperties::isLetter(character) || CharacterProperties::isNumber(character);
}

bool isSpaceOrTab(const QString& character)
{
    return character == QLatin1String(" ") || character == QLatin1String("\t");
}

bool isOneOf(const QString& character, const QString& set)
{
    return character.size() == 1 && set.contains(character.front());
}

bool isBlank(const QString& text)
{
    const QStringList characters = TextMetrics::graphemes(text);
    return std::all_of(characters.begin(), characters.end(),
                       [](const QString& character) { return isWhiteSpace(character) || isInvisible(character); });
}

std::optional<Kind> kind(const WritingLook& look, bool forced)
{
    if (!WritingObserver::follows(look.surface)) {
        return std::nullopt;
    }
    if (look.textScope == WritingTextScope::screenContext) {
        return forced ? std::optional(Kind::draft) : std::nullopt;
    }
    if (look.hasSelection) {
        const bool rewrites =
            forced && !isBlank(look.selected) && TextMetrics::graphemeCount(look.selected) <= longestRewrite;
        return rewrites ? std::optional(Kind::rewrite) : std::nullopt;
    }
    if (look.isEmpty) {
        if (look.surface == InterfaceSurface::singleLine) {
            return std::nullopt;
        }
        if (forced) {
            return Kind::reply;
        }
        if (look.surface == InterfaceSurface::slide || look.surface == InterfaceSurface::terminal) {
            return std::nullopt;
        }
        const bool replies =
            look.idle >= emptyFieldIdle && WrittenText::wordCount(look.nearby) >= emptyFieldNearbyWords;
        return replies ? std::optional(Kind::reply) : std::nullopt;
    }
    if (forced) {
        return Kind::draft;
    }
    if (!isAtEndOfLine(look) || !look.hasTyped || look.idle < continuationIdle) {
        return std::nullopt;
    }
    const QStringList before = TextMetrics::graphemes(look.before);
    const qsizetype wordsNeeded = !before.isEmpty() && isLineBreak(before.back()) ? 2 : 3;
    if (WrittenText::wordCount(look.before) < wordsNeeded) {
        return std::nullopt;
    }
    if (look.surface == InterfaceSurface::singleLine) {
        return looksLikeProse(look.before) ? std::optional(Kind::draft) : std::nullopt;
    }
    if (look.surface == InterfaceSurface::terminal && !looksLikeProse(look.before)) {
        return std::nullopt;
    }
    return hasEnoughToDraft(look) ? std::optional(Kind::draft) : std::nullopt;
}

bool looksLikeProse(const QString& text)
{
    const QStringList fromFirstLetter =
        droppingLeading(TextMetrics::graphemes(lastLine(text)),
                        [](const QString& character) { return !CharacterProperties::isLetter(character); });
    const QStringList words = fromFirstLetter.join(QString()).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    constexpr qsizetype fewestWords = 4;
    if (words.size() < fewestWords) {
        return false;
    }
    qsizetype plain = 0;
    for (const QString& candidate : words) {
        const bool isOption = candidate.startsWith(QLatin1Char('-'));
        const bool holdsCode =
            std::any_of(candidate.begin(), candidate.end(), [](QChar unit) { return codeCharacters.contains(unit); });
        if (isOption || holdsCode) {
            return false;
        }
        plain += isPlainWord(candidate) ? 1 : 0;
    }
    return double(plain) / double(words.size()) >= plainShare;
}

bool hasEnoughToDraft(const WritingLook& look)
{
    switch (look.surface) {
    case InterfaceSurface::singleLine:
    case InterfaceSurface::search:
    case InterfaceSurface::code: return false;
    default: break;
    }
    if (!endsParagraph(look.after)) {
        return false;
    }
    const qsizetype words = WrittenText::wordCount(look.before);
    if (words < 2) {
        return false;
    }
    if (words >= enoughWords || WrittenText::wordCount(look.nearby) >= enoughNearbyWords) {
        return true;
    }
    if (look.surface != InterfaceSurface::document) {
        return false;
    }
    const QString title = look.windowTitle.value_or(QString()).trimmed();
    return title != look.appName && WrittenText::wordCount(title) > 1;
}

TerminalPrompt terminalPrompt(const QString& before)
{
    const QStringList characters = TextMetrics::graphemes(before);
    const auto lastBreak = std::find_if(characters.rbegin(), characters.rend(), isLineBreak);
    const QStringList line(lastBreak.base(), characters.end());
    const QStringList typed = droppingLeading(line, [](const QString& character) {
        return isWhiteSpace(character) || isFrame(character) || promptMarks.contains(character);
    });
    return {line.join(QString()), typed.join(QString()),
            QStringList(characters.begin(), lastBreak.base()).join(QString())};
}

bool hasTerminalInputPrompt(const QString& line)
{
    const QStringList rest = droppingLeading(TextMetrics::graphemes(line), [](const QString& character) {
        return isWhiteSpace(character) || isFrame(character) || character == QLatin1String("|");
    });
    return !rest.isEmpty() && inputPromptMarks.contains(rest.front()) && (rest.size() == 1 || isWhiteSpace(rest.at(1)));
}

bool continuesWord(const QString& left, const QString& right, const WordTest& isWord)
{
    const QStringList leftCharacters = TextMetrics::graphemes(left);
    const QStringList rightCharacters = TextMetrics::graphemes(right);
    const auto allNumbers = [](const QStringList& characters) {
        return std::all_of(characters.begin(), characters.end(), CharacterProperties::isNumber);
    };
    const auto anyNumber = [](const QStringList& characters) {
        return std::any_of(characters.begin(), characters.end(), CharacterProperties::isNumber);
    };
    if (allNumbers(leftCharacters) && allNumbers(rightCharacters)) {
        return true;
    }
    if (anyNumber(leftCharacters) || anyNumber(rightCharacters)) {
        return false;
    }
    if (!rightCharacters.isEmpty() && !leftCharacters.isEmpty()
        && CharacterProperties::isUppercase(rightCharacters.front())
        && CharacterProperties::isLowercase(leftCharacters.back())) {
        return false;
    }
    if (!isWord(left + right)) {
        return false;
    }
    return !isWord(left) || !isWord(right);
}

}
