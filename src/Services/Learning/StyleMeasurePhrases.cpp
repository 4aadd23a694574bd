#include "Services/Learning/StyleMeasurePhrases.h"

#include "Models/StyleMeasure.h"
#include "Services/Knowledge/KnowledgeIndex.h"
#include "Utilities/CharacterProperties.h"
#include "Utilities/HorizontalSpace.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>

namespace StyleMeasure {

namespace {

const QString namePlaceholder = QStringLiteral("{name}");
const QString writerPlaceholder = QStringLiteral("{me}");

// A greeting's first line may be whole when it is this short; otherwise the greeting is the
// clause up to the first "," or "!", which must come early.
constexpr qsizetype mostGreetingLineWords = 6;
constexpr qsizetype mostGreetingLineCharacters = 48;
constexpr qsizetype latestGreetingCut = 32;
// A first line that mentions the person or ends like a greeting, without a greeting word.
constexpr qsizetype mostBareGreetingWords = 4;
constexpr qsizetype mostSignOffWords = 5;
constexpr qsizetype mostSignOffCharacters = 40;
constexpr qsizetype mostNameLineWords = 3;
constexpr qsizetype shortestNameWord = 2;

const QStringList& greetingLiterals()
{
    static const QStringList literals {
        "hi",
        "hello",
        "hey",
        "hiya",
        "dear",
        "good morning",
        "good afternoon",
        "good evening",
        "morning",
        "greetings",
        "hei",
        "hallo",
        "heisann",
        "hallais",
        "heia",
        "kjære",
        "god morgen",
        "god dag",
        "god ettermiddag",
        "morn",
        "hej",
        "hejsan",
        "hallå",
        "kære",
        "moin",
        "servus",
        "guten morgen",
        "guten tag",
        "liebe",
        "lieber",
        "bonjour",
        "salut",
        "hola",
        "buenos días",
        "ciao",
        "buongiorno",
    };
    return literals;
}

const QStringList& closingLiterals()
{
    static const QStringList literals {
        "best regards",
        "kind regards",
        "warm regards",
        "regards",
        "best wishes",
        "best",
        "cheers",
        "thanks",
        "thank you",
        "many thanks",
        "all the best",
        "br",
        "talk soon",
        "med vennlig hilsen",
        "vennlig hilsen",
        "beste hilsen",
        "mvh",
        "vh",
        "hilsen",
        "hilsener",
        "takk",
        "tusen takk",
        "snakkes",
        "ha en fin dag",
        "god helg",
        "med venlig hilsen",
        "venlig hilsen",
        "med vänliga hälsningar",
        "vänliga hälsningar",
        "hälsningar",
        "mvh.",
        "liebe grüße",
        "viele grüße",
        "beste grüße",
        "lg",
        "vg",
        "cordialement",
        "saludos",
        "un saludo",
        "xo",
        "hugs",
        "klem",
    };
    return literals;
}

QStringList folded(const QStringList& literals)
{
    QStringList result;
    for (const QString& literal : literals) {
        result.append(KnowledgeIndex::fold(literal));
    }
    return result;
}

QStringList spaceSeparatedWords(const QString& line)
{
    QStringList words;
    QString word;
    for (const QChar character : line) {
        if (HorizontalSpace::is(character)) {
            if (!word.isEmpty()) {
                words.append(word);
            }
            word.clear();
        } else {
            word += character;
        }
    }
    if (!word.isEmpty()) {
        words.append(word);
    }
    return words;
}

QStringList whiteSpaceWords(const QString& text)
{
    return text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A word split into its core, without punctuation at either end, and the punctuation that ends it.
struct WordParts {
    QString core;
    QString tail;
};

bool isPunctuation(char32_t scalar)
{
    return QChar::isPunct(scalar);
}

WordParts parts(const QString& word)
{
    const std::u32string scalars = word.toStdU32String();
    const auto coreBegin = std::find_if_not(scalars.begin(), scalars.end(), isPunctuation);
    const auto coreEnd =
        std::find_if_not(scalars.rbegin(), std::make_reverse_iterator(coreBegin), isPunctuation).base();
    const auto tailBegin = std::find_if_not(scalars.rbegin(), scalars.rend(), isPunctuation).base();
    return {QString::fromStdU32String(std::u32string(coreBegin, coreEnd)),
            QString::fromStdU32String(std::u32string(tailBegin, scalars.end()))};
}

bool isPunctuationOnly(const QString& text)
{
    const std::u32string scalars = text.toStdU32String();
    return std::all_of(scalars.begin(), scalars.end(), isPunctuation);
}

// Whether the folded text begins with one of the folded phrases as whole words: "hiking" does
// not begin with "hi".
bool beginsWithPhrase(const QString& foldedText, const QStringList& phrases)
{
    return std::any_of(phrases.begin(), phrases.end(), [&](const QString& phrase) {
        if (!foldedText.startsWith(phrase)) {
            return false;
        }
        const QString next = TextMetrics::firstGraphemes(foldedText.mid(phrase.size()), 1);
        return next.isEmpty() || !CharacterProperties::isLetter(next);
    });
}

bool beginsWithCapital(const QString& word)
{
    return CharacterProperties::isUppercase(TextMetrics::firstGraphemes(word, 1));
}

}

const QStringList& foldedGreetings()
{
    static const QStringList phrases = folded(greetingLiterals());
    return phrases;
}

const QStringList& foldedClosings()
{
    static const QStringList phrases = folded(closingLiterals());
    return phrases;
}

const QSet<QString>& groupWords()
{
    static const QSet<QString> words {
        "team", "all",    "everyone", "everybody", "folks", "guys",    "both",     "alle", "sammen",
        "dere", "teamet", "gjengen",  "folkens",   "begge", "allihop", "zusammen", "tous", "todos",
    };
    return words;
}

const QSet<QString>& phraseVocabulary()
{
    static const QSet<QString> vocabulary = [] {
        QSet<QString> words = groupWords();
        for (const QStringList* literals : {&greetingLiterals(), &closingLiterals()}) {
            for (const QString& literal : *literals) {
                for (const QString& word : literal.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    words.insert(KnowledgeIndex::fold(word));
                }
            }
        }
        return words;
    }();
    return vocabulary;
}

QStringList nonEmptyLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || CharacterProperties::isLineBreak(text.at(i))) {
            const QString line = HorizontalSpace::trimmed(text.mid(start, i - start));
            if (!line.isEmpty()) {
                lines.append(line);
            }
            start = i + 1;
        }
    }
    return lines;
}

QSet<QString> nameWords(const std::optional<QString>& name)
{
    QSet<QString> words;
    if (!name) {
        return words;
    }
    QString word;
    const auto endWord = [&] {
        if (TextMetrics::graphemeCount(word) >= shortestNameWord) {
            words.insert(word);
        }
        word.clear();
    };
    for (const QString& character : TextMetrics::graphemes(KnowledgeIndex::fold(*name))) {
        if (CharacterProperties::isLetter(character)) {
            word += character;
        } else {
            endWord();
        }
    }
    endWord();
    return words;
}

QString phraseTemplate(const QString& line, const QSet<QString>& names, const QString& placeholder, bool keepFirst,
                       bool capitalizedAreNames)
{
    QStringList output;
    const QStringList words = spaceSeparatedWords(line);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const WordParts word = parts(words.at(i));
        const QString key = KnowledgeIndex::fold(word.core);
        const bool plain = phraseVocabulary().contains(key) && !groupWords().contains(key);
        const bool isName = !word.core.isEmpty()
            && (names.contains(key)
                || (capitalizedAreNames && beginsWithCapital(word.core) && !plain && (i > 0 || !keepFirst)));
        if (!isName) {
            output.append(words.at(i));
        } else if (!output.isEmpty() && output.last().startsWith(placeholder)) {
            output.last() = placeholder + word.tail;
        } else {
            output.append(placeholder + word.tail);
        }
    }
    return output.join(QLatin1Char(' '));
}

QString kept(const QString& phraseTemplate)
{
    const QStringList words = whiteSpaceWords(phraseTemplate);
    const bool onlyKnownWords = std::all_of(words.begin(), words.end(), [](const QString& word) {
        for (const QString& placeholder : {namePlaceholder, writerPlaceholder}) {
            if (word.startsWith(placeholder) && isPunctuationOnly(word.mid(word.indexOf(u'}') + 1))) {
                return true;
            }
        }
        const QString core = parts(word).core;
        return core.isEmpty() || phraseVocabulary().contains(KnowledgeIndex::fold(core));
    });
    return onlyKnownWords ? phraseTemplate : ownWords;
}

std::optional<QString> greeting(const QString& text, const std::optional<QString>& recipient)
{
    const QStringList lines = nonEmptyLines(text);
    if (lines.isEmpty()) {
        return std::nullopt;
    }
    const QString& firstLine = lines.first();
    const bool wholeLine = lines.size() > 1 && whiteSpaceWords(firstLine).size() <= mostGreetingLineWords
        && TextMetrics::graphemeCount(firstLine) <= mostGreetingLineCharacters;
    QString candidate = firstLine;
    if (!wholeLine) {
        const auto cut = std::find_if(firstLine.begin(), firstLine.end(),
                                      [](QChar character) { return character == u',' || character == u'!'; });
        if (cut == firstLine.end()) {
            return std::nullopt;
        }
        const qsizetype cutAt = cut - firstLine.begin();
        if (TextMetrics::graphemeCount(firstLine.left(cutAt)) > latestGreetingCut) {
            return std::nullopt;
        }
        candidate = firstLine.left(cutAt + 1);
    }
    candidate = HorizontalSpace::trimmed(candidate);
    const qsizetype words = whiteSpaceWords(candidate).size();
    if (candidate.endsWith(u'?') || words > mostGreetingLineWords) {
        return std::nullopt;
    }
    const QSet<QString> names = nameWords(recipient);
    if (beginsWithPhrase(KnowledgeIndex::fold(candidate), foldedGreetings())) {
        return kept(phraseTemplate(candidate, names, namePlaceholder, true, true));
    }
    if (!wholeLine || words > mostBareGreetingWords) {
        return std::nullopt;
    }
    const QStringList indexWords = KnowledgeIndex::words(candidate);
    const bool mentionsName =
        std::any_of(indexWords.begin(), indexWords.end(), [&](const QString& word) { return names.contains(word); });
    if (mentionsName) {
        return kept(phraseTemplate(candidate, names, namePlaceholder, false, true));
    }
    if (candidate.endsWith(u',') || candidate.endsWith(u'!')) {
        return kept(phraseTemplate(candidate, names, namePlaceholder, true, true));
    }
    return std::nullopt;
}

bool isNameLine(const QString& line, const QSet<QString>& writerNames)
{
    const QStringList words = whiteSpaceWords(line);
    if (words.isEmpty() || words.size() > mostNameLineWords
        || beginsWithPhrase(KnowledgeIndex::fold(line), foldedClosings())) {
        return false;
    }
    const bool namesWriter = std::any_of(words.begin(), words.end(), [&](const QString& word) {
        return writerNames.contains(KnowledgeIndex::fold(parts(word).core));
    });
    if (namesWriter) {
        return true;
    }
    return std::all_of(words.begin(), words.end(), [](const QString& word) {
        const QStringList characters = TextMetrics::graphemes(word);
        return beginsWithCapital(word) && std::all_of(characters.begin(), characters.end(), [](const QString& c) {
                   return CharacterProperties::isLetter(c) || c == QLatin1String(".") || c == QLatin1String("-");
               });
    });
}

std::optional<QString> signOff(const QString& text, const std::optional<QString>& writer)
{
    QStringList lines = nonEmptyLines(text);
    if (lines.size() < 2) {
        return std::nullopt;
    }
    const QSet<QString> names = nameWords(writer);
    if (isNameLine(lines.last(), names)) {
        lines.removeLast();
        if (lines.size() < 2) {
            return std::nullopt;
        }
    }
    const QString candidate = HorizontalSpace::trimmed(lines.last());
    if (whiteSpaceWords(candidate).size() > mostSignOffWords
        || TextMetrics::graphemeCount(candidate) > mostSignOffCharacters || candidate.endsWith(u'?')) {
        return std::nullopt;
    }
    if (!beginsWithPhrase(KnowledgeIndex::fold(candidate), foldedClosings())) {
        return std::nullopt;
    }
    return kept(phraseTemplate(candidate, names, writerPlaceholder, true, false));
}

}
