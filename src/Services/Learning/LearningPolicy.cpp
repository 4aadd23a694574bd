#include "Services/Learning/LearningPolicy.h"

#include "Models/LearningFade.h"
#include "Services/Learning/PhoneticSimilarity.h"
#include "Utilities/CharacterProperties.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <array>

namespace LearningPolicy {

namespace {

constexpr qsizetype heardWordMaximum = 3;
constexpr qsizetype termLengthMaximum = 40;

// Fragments of e-mail and web addresses, which are never taught by a mishearing.
constexpr std::array<QStringView, 3> addressFragments {u"@", u"://", u"www."};

bool isOnlyNumbers(const QString& text)
{
    const QList<uint> codePoints = text.toUcs4();
    return std::all_of(codePoints.begin(), codePoints.end(),
                       [](uint codePoint) { return CharacterProperties::isNumeric(codePoint); });
}

bool containsAddress(const QString& text)
{
    return std::any_of(addressFragments.begin(), addressFragments.end(),
                       [&](QStringView fragment) { return text.contains(fragment); });
}

}

const QSet<QString>& commonWords()
{
    static const QSet<QString> words {
        "the",  "and",  "for",  "you",  "are",  "but",  "not",   "was",   "has",  "had", "its", "it's", "this",
        "that", "with", "they", "them", "then", "than", "there", "their", "what", "og",  "som", "det",  "den",
        "der",  "har",  "ikke", "jeg",  "meg",  "deg",  "seg",   "med",   "til",  "fra", "men", "kan",  "skal",
        "vil",  "ble",  "blir", "und",  "die",  "das",  "les",   "des",   "une",  "que", "los", "las",
    };
    return words;
}

double decay(double value, const QDateTime& from, const QDateTime& to)
{
    return value * LearningFade::factor(from, to);
}

QString dayKey(const QDateTime& date, QCalendar calendar, const QTimeZone& timeZone)
{
    const QDate day = date.toTimeZone(timeZone).date();
    const QCalendar::YearMonthDay parts = calendar.partsFromDate(day);
    const auto part = [](int value) { return value == QCalendar::Unspecified ? 0 : value; };
    return QString::asprintf("%04d-%02d-%02d", part(parts.year), part(parts.month), part(parts.day));
}

bool isLearnable(const QString& heard, const QString& written)
{
    const QString foldedHeard = PhoneticSimilarity::fold(heard);
    const QString foldedWritten = PhoneticSimilarity::fold(written);
    if (TextMetrics::graphemeCount(foldedHeard) < 3 || TextMetrics::graphemeCount(foldedWritten) < 2) {
        return false;
    }
    const QStringList heardWords = heard.split(u' ', Qt::SkipEmptyParts);
    if (heardWords.size() > heardWordMaximum) {
        return false;
    }
    if (std::any_of(written.begin(), written.end(), CharacterProperties::isLineBreak)) {
        return false;
    }
    if (isOnlyNumbers(foldedHeard) || isOnlyNumbers(foldedWritten)) {
        return false;
    }
    if (containsAddress(heard) || containsAddress(written)) {
        return false;
    }
    return std::any_of(heardWords.begin(), heardWords.end(),
                       [](const QString& word) { return !commonWords().contains(word); });
}

bool looksLikeTerm(const QString& written)
{
    const QStringList characters = TextMetrics::graphemes(written);
    if (characters.size() < 2 || characters.size() > termLengthMaximum) {
        return false;
    }
    if (std::any_of(characters.begin(), characters.end(), [](const QString& character) {
            return CharacterProperties::isUppercase(character) || CharacterProperties::isNumber(character);
        })) {
        return true;
    }
    const QStringList middle = characters.mid(1, characters.size() - 2);
    static const QStringList marks {".", "_", "-", "+", "#"};
    return std::any_of(middle.begin(), middle.end(),
                       [](const QString& character) { return marks.contains(character); });
}

}
