#include "Services/Knowledge/StylePerson.h"

#include "Models/MessageRecipients.h"
#include "Utilities/TextMetrics.h"

#include <QStringList>

QString StylePerson::firstName() const
{
    const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? name : words.first();
}

bool StylePerson::isName(const QString& text)
{
    qsizetype letters = 0;
    qsizetype numbers = 0;
    for (const QString& character : TextMetrics::graphemes(text)) {
        const char32_t first = character.toUcs4().front();
        letters += QChar::isLetter(first) ? 1 : 0;
        numbers += QChar::isNumber(first) ? 1 : 0;
    }
    return letters >= 2 && numbers < letters;
}

QString StylePerson::nameKeyOf(const QString& name)
{
    return MessageRecipients::key(name);
}
