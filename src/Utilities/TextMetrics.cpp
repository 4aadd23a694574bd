#include "Utilities/TextMetrics.h"

#include "Utilities/IcuText.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <vector>

namespace TextMetrics {

// Without a break iterator each code point counts as one character.
std::vector<qsizetype> graphemeEnds(const QString& text)
{
    std::vector<qsizetype> ends;
    if (text.isEmpty()) {
        return ends;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        for (qsizetype position = 0; position < text.size();) {
            position += QChar::isHighSurrogate(text.at(position).unicode()) && position + 1 < text.size() ? 2 : 1;
            ends.push_back(position);
        }
        return ends;
    }
    // The iterator keeps a reference to its text, so the text must outlive it.
    const icu::UnicodeString unicode = IcuText::toIcu(text);
    characters->setText(unicode);
    for (int32_t boundary = characters->next(); boundary != icu::BreakIterator::DONE; boundary = characters->next()) {
        ends.push_back(boundary);
    }
    return ends;
}

qsizetype graphemeCount(const QString& text)
{
    return static_cast<qsizetype>(graphemeEnds(text).size());
}

qsizetype unicodeScalarCount(const QString& text)
{
    return text.toUcs4().size();
}

qsizetype utf8Length(const QString& text)
{
    return text.toUtf8().size();
}

QStringList graphemes(const QString& text)
{
    QStringList characters;
    qsizetype start = 0;
    for (const qsizetype end : graphemeEnds(text)) {
        characters.append(text.mid(start, end - start));
        start = end;
    }
    return characters;
}

QString firstGraphemes(const QString& text, qsizetype count)
{
    if (count <= 0) {
        return {};
    }
    const std::vector<qsizetype> ends = graphemeEnds(text);
    if (count >= static_cast<qsizetype>(ends.size())) {
        return text;
    }
    return text.left(ends[static_cast<std::size_t>(count - 1)]);
}

QString lastGraphemes(const QString& text, qsizetype count)
{
    if (count <= 0) {
        return {};
    }
    const std::vector<qsizetype> ends = graphemeEnds(text);
    const auto total = static_cast<qsizetype>(ends.size());
    if (count >= total) {
        return text;
    }
    return text.mid(ends[static_cast<std::size_t>(total - count - 1)]);
}

namespace {

// Every separator lies in the Basic Multilingual Plane, so a surrogate is never one.
bool separatesWords(QChar character)
{
    const char16_t unit = character.unicode();
    return (unit >= 0x09 && unit <= 0x0D) || unit == 0x85 || unit == 0x2028 || unit == 0x2029
        || character.category() == QChar::Separator_Space;
}

}

qsizetype wordCount(const QString& text)
{
    qsizetype words = 0;
    bool inWord = false;
    for (const QChar character : text) {
        const bool separator = separatesWords(character);
        if (!separator && !inWord) {
            ++words;
        }
        inWord = !separator;
    }
    return words;
}

}
