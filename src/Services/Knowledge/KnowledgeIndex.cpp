#include "Services/Knowledge/KnowledgeIndex.h"

#include "Utilities/TextFolding.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <unicode/uchar.h>

namespace {

bool isLetterMarkOrDigit(char32_t character)
{
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(character));
    return (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0;
}

// A user-visible character that belongs to a word: a letter or digit with nothing but marks (or
// further letters and digits, as in a Hangul syllable of jamo) joined to it. A mark standing alone
// separates like punctuation.
bool isWordCharacter(const QString& grapheme)
{
    const QList<uint> scalars = grapheme.toUcs4();
    if (scalars.isEmpty() || (U_GET_GC_MASK(static_cast<UChar32>(scalars.front())) & U_GC_M_MASK) != 0) {
        return false;
    }
    return std::all_of(scalars.begin(), scalars.end(), [](uint scalar) { return isLetterMarkOrDigit(scalar); });
}

}

QString KnowledgeIndex::fold(const QString& text)
{
    return TextFolding::fold(text).trimmed();
}

QStringList KnowledgeIndex::words(const QString& text)
{
    static constexpr qsizetype shortestWord = 3;
    const QSet<QString>& ignored = ignoredWords();
    QStringList words;
    QString run;
    qsizetype runLength = 0;
    const auto endRun = [&] {
        if (runLength >= shortestWord && !ignored.contains(run)) {
            words.append(run);
        }
        run.clear();
        runLength = 0;
    };
    for (const QString& grapheme : TextMetrics::graphemes(fold(text))) {
        if (isWordCharacter(grapheme)) {
            run += grapheme;
            ++runLength;
        } else {
            endRun();
        }
    }
    endRun();
    return words;
}

const QSet<QString>& KnowledgeIndex::ignoredWords()
{
    static const QSet<QString> words {
        // English
        QStringLiteral("the"),
        QStringLiteral("and"),
        QStringLiteral("for"),
        QStringLiteral("with"),
        QStringLiteral("from"),
        QStringLiteral("about"),
        QStringLiteral("into"),
        QStringLiteral("our"),
        QStringLiteral("your"),
        QStringLiteral("their"),
        QStringLiteral("this"),
        QStringLiteral("that"),
        QStringLiteral("these"),
        QStringLiteral("those"),
        QStringLiteral("all"),
        QStringLiteral("any"),
        QStringLiteral("some"),
        QStringLiteral("other"),
        QStringLiteral("general"),
        QStringLiteral("message"),
        QStringLiteral("messages"),
        QStringLiteral("text"),
        QStringLiteral("texts"),
        QStringLiteral("writing"),
        QStringLiteral("mine"),
        QStringLiteral("own"),
        // Norwegian ("mine" is a word of both)
        QStringLiteral("og"),
        QStringLiteral("det"),
        QStringLiteral("den"),
        QStringLiteral("dem"),
        QStringLiteral("som"),
        QStringLiteral("med"),
        QStringLiteral("til"),
        QStringLiteral("fra"),
        QStringLiteral("har"),
        QStringLiteral("min"),
        QStringLiteral("mitt"),
        QStringLiteral("sin"),
        QStringLiteral("sitt"),
        QStringLiteral("sine"),
        QStringLiteral("alle"),
        QStringLiteral("meg"),
        QStringLiteral("oss"),
        QStringLiteral("deg"),
        QStringLiteral("dere"),
        QStringLiteral("eller"),
        QStringLiteral("ikke"),
        QStringLiteral("melding"),
        QStringLiteral("meldinger"),
        QStringLiteral("tekst"),
    };
    return words;
}
