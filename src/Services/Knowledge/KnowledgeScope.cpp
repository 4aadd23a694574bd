#include "Services/Knowledge/KnowledgeScope.h"

#include "Services/Knowledge/KnowledgeLearning.h"
#include "Utilities/TextMetrics.h"

namespace {

constexpr qsizetype longestName = 40;

bool isLineOrParagraphSeparator(char32_t scalar)
{
    return scalar == U'\u2028' || scalar == U'\u2029';
}

}

QString KnowledgeScope::cleaned(const QString& text, const QString& otherwise)
{
    QString spaced;
    spaced.reserve(text.size());
    for (const char32_t scalar : text.toUcs4()) {
        if (isUnsafeControl(scalar) || isLineOrParagraphSeparator(scalar)) {
            spaced += QLatin1Char(' ');
        } else {
            spaced += QString::fromUcs4(&scalar, 1);
        }
    }
    // Splits at every character with the White_Space property, the same set as QChar::isSpace.
    const QString name = spaced.simplified();
    if (name.isEmpty() || TextMetrics::graphemeCount(name) > longestName || !KnowledgeLearning::isSafe(name)
        || name.contains(QLatin1Char(':'))) {
        return otherwise;
    }
    return name;
}

bool KnowledgeScope::isUnsafeControl(char32_t scalar)
{
    return scalar <= 0x1F || (scalar >= 0x7F && scalar <= 0x9F) || scalar == 0x061C || scalar == 0x200E
        || scalar == 0x200F || (scalar >= 0x202A && scalar <= 0x202E) || (scalar >= 0x2066 && scalar <= 0x2069);
}
