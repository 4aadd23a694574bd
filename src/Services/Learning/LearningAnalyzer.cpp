#include "Services/Learning/LearningAnalyzer.h"

#include "Utilities/CharacterProperties.h"
#include "Utilities/IcuRegex.h"
#include "Utilities/TextDiff.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <array>

namespace LearningAnalyzer {

namespace {

constexpr qsizetype paragraphWordMinimum = 40;

bool isListLine(const QString& line)
{
    static const std::array<QString, 4> markers {
        QStringLiteral("- "),
        QStringLiteral("• "),
        QStringLiteral("* "),
        QStringLiteral("– "),
    };
    static const std::optional<IcuRegex> numbered = IcuRegex::compile(QStringLiteral("^\\d{1,2}[.)]\\s"));
    return std::any_of(markers.begin(), markers.end(), [&](const QString& marker) { return line.startsWith(marker); })
        || (numbered && numbered->findsMatch(line));
}

// The lines of the text, cut at every line break, trimmed of spaces and tabs, blank ones left out
// (so a carriage return and line feed pair ends one line).
QStringList lines(const QString& text)
{
    QStringList kept;
    const auto keep = [&](qsizetype start, qsizetype end) {
        const auto isBlank = [](QChar character) { return character == u' ' || character == u'\t'; };
        while (start < end && isBlank(text.at(start))) {
            ++start;
        }
        while (end > start && isBlank(text.at(end - 1))) {
            --end;
        }
        if (start < end) {
            kept.append(text.mid(start, end - start));
        }
    };
    qsizetype lineStart = 0;
    for (qsizetype position = 0; position < text.size(); ++position) {
        if (CharacterProperties::isLineBreak(text.at(position))) {
            keep(lineStart, position);
            lineStart = position + 1;
        }
    }
    keep(lineStart, text.size());
    return kept;
}

std::optional<bool> finalPeriod(const QString& text, qsizetype wordCount)
{
    const QString last = TextMetrics::lastGraphemes(text, 1);
    if (wordCount < 2
        || !(CharacterProperties::isLetter(last) || CharacterProperties::isNumber(last) || last == u".")) {
        return std::nullopt;
    }
    return text.endsWith(u'.') && !text.endsWith(u"..");
}

std::optional<bool> initialCapital(const QString& text, const TextToken& firstWord)
{
    const QString first = TextMetrics::firstGraphemes(text, 1);
    if (!CharacterProperties::isLetter(first)) {
        return std::nullopt;
    }
    const QString bare = firstWord.bareText();
    if (bare == u"I" || bare.startsWith(u"I'") || bare.startsWith(u"I’")) {
        return std::nullopt;
    }
    // A word in capitals ("NASA", "OK") says nothing about how sentences start.
    if (TextMetrics::graphemeCount(bare) >= 2 && bare == bare.toUpper()) {
        return std::nullopt;
    }
    return CharacterProperties::isUppercase(first);
}

std::optional<bool> bulletLists(const QString& text)
{
    const QStringList textLines = lines(text);
    const auto listLines = std::count_if(textLines.begin(), textLines.end(), isListLine);
    if (textLines.size() <= 2 && listLines <= 1) {
        return std::nullopt;
    }
    return listLines >= 2;
}

}

std::map<StyleTrait, bool> traitValues(const QString& text)
{
    const QString trimmed = text.trimmed();
    const std::vector<TextToken> words = TextDiff::tokenize(trimmed);
    if (words.empty()) {
        return {};
    }
    const auto wordCount = static_cast<qsizetype>(words.size());
    std::map<StyleTrait, bool> values;
    const auto put = [&](StyleTrait trait, std::optional<bool> value) {
        if (value) {
            values[trait] = *value;
        }
    };
    put(StyleTrait::finalPeriod, finalPeriod(trimmed, wordCount));
    put(StyleTrait::initialCapital, initialCapital(trimmed, words.front()));
    if (wordCount >= paragraphWordMinimum) {
        values[StyleTrait::paragraphBreaks] = trimmed.contains(u'\n');
    }
    put(StyleTrait::bulletLists, bulletLists(trimmed));
    return values;
}

}
