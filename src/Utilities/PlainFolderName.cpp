#include "Utilities/PlainFolderName.h"

#include <QChar>
#include <QList>
#include <algorithm>

namespace PlainFolderName {

namespace {

bool isNameCharacter(char32_t character)
{
    if (character == U'-' || character == U'_' || character == U'.') {
        return true;
    }
    switch (QChar::category(character)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: return false;
    }
}

}

bool isPlain(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QStringLiteral(".."))) {
        return false;
    }
    const auto codePoints = name.toUcs4();
    return std::all_of(codePoints.cbegin(), codePoints.cend(), isNameCharacter);
}

}
