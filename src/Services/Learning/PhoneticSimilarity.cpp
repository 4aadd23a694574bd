#include "Services/Learning/PhoneticSimilarity.h"

#include "Utilities/CharacterProperties.h"
#include "Utilities/TextFolding.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unicode/uchar.h>
#include <utility>
#include <vector>

namespace PhoneticSimilarity {

namespace {

// Letters that lose no mark under decomposition yet are read as plain Latin letters.
constexpr std::array<std::pair<char16_t, const char16_t*>, 6> letterReplacements {{
    {u'ø', u"o"},
    {u'æ', u"ae"},
    {u'œ', u"oe"},
    {u'ß', u"ss"},
    {u'đ', u"d"},
    {u'ł', u"l"},
}};

bool isLetterOrNumber(UChar32 codePoint)
{
    return u_isUAlphabetic(codePoint) || CharacterProperties::isNumeric(static_cast<char32_t>(codePoint));
}

std::optional<QChar> classCode(const QString& character)
{
    if (character.size() != 1) {
        return std::nullopt;
    }
    switch (character.at(0).unicode()) {
    case u'b':
    case u'p': return QChar(u'B');
    case u'c':
    case u'k':
    case u'q':
    case u'g': return QChar(u'K');
    case u'd':
    case u't': return QChar(u'T');
    case u'f':
    case u'v':
    case u'w': return QChar(u'F');
    case u's':
    case u'z':
    case u'x': return QChar(u'S');
    case u'm':
    case u'n': return QChar(u'N');
    default: return std::nullopt;
    }
}

bool isVowel(const QString& character)
{
    return character.size() == 1 && QStringLiteral("aeiouy").contains(character.at(0));
}

}

QString fold(const QString& word)
{
    QString folded = TextFolding::fold(word);
    for (const auto& [letter, replacement] : letterReplacements) {
        folded.replace(QChar(letter), QString::fromUtf16(replacement));
    }
    QString kept;
    kept.reserve(folded.size());
    for (const char32_t codePoint : folded.toUcs4()) {
        if (isLetterOrNumber(static_cast<UChar32>(codePoint))) {
            kept.append(QString::fromUcs4(&codePoint, 1));
        }
    }
    return kept;
}

qsizetype levenshtein(const QStringList& first, const QStringList& second)
{
    if (first.isEmpty()) {
        return second.size();
    }
    if (second.isEmpty()) {
        return first.size();
    }
    std::vector<qsizetype> previous(static_cast<std::size_t>(second.size()) + 1);
    for (std::size_t j = 0; j < previous.size(); ++j) {
        previous[j] = static_cast<qsizetype>(j);
    }
    std::vector<qsizetype> current(previous.size());
    for (qsizetype i = 1; i <= first.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= second.size(); ++j) {
            const qsizetype cost = first[i - 1] == second[j - 1] ? 0 : 1;
            const auto column = static_cast<std::size_t>(j);
            current[column] = std::min({previous[column - 1] + cost, current[column - 1] + 1, previous[column] + 1});
        }
        std::swap(previous, current);
    }
    return previous.back();
}

double normalizedSimilarity(const QStringList& first, const QStringList& second)
{
    const qsizetype longer = std::max(first.size(), second.size());
    if (longer == 0) {
        return 1;
    }
    return 1.0 - double(levenshtein(first, second)) / double(longer);
}

QString skeleton(const QString& foldedWord)
{
    QString codes;
    QString previous;
    const QStringList characters = TextMetrics::graphemes(foldedWord);
    for (qsizetype position = 0; position < characters.size(); ++position) {
        const QString& character = characters[position];
        QString code;
        if (isVowel(character)) {
            if (position > 0) {
                previous.clear();
                continue;
            }
            code = QStringLiteral("A");
        } else if (character == u"h") {
            previous.clear();
            continue;
        } else if (const std::optional<QChar> letterClass = classCode(character)) {
            code = *letterClass;
        } else {
            code = character;
        }
        if (code != previous) {
            codes += code;
            previous = code;
        }
    }
    return codes;
}

double similarity(const QString& first, const QString& second)
{
    const QString left = fold(first);
    const QString right = fold(second);
    if (left.isEmpty() || right.isEmpty()) {
        return 0;
    }
    if (left == right) {
        return 1;
    }
    const double spelling = normalizedSimilarity(TextMetrics::graphemes(left), TextMetrics::graphemes(right));
    const QString leftSkeleton = skeleton(left);
    const QString rightSkeleton = skeleton(right);
    if (leftSkeleton.isEmpty() || rightSkeleton.isEmpty()) {
        return spelling;
    }
    const double sound =
        0.9 * normalizedSimilarity(TextMetrics::graphemes(leftSkeleton), TextMetrics::graphemes(rightSkeleton));
    return std::max(spelling, sound);
}

}
