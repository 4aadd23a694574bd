#include "Services/Knowledge/KnowledgeCountedSentence.h"

#include <QStringList>

std::optional<QString> KnowledgeCountedSentence::sentence(std::initializer_list<Part> parts)
{
    QStringList phrases;
    for (const Part& part : parts) {
        if (part.count == 1) {
            phrases.append(QString::fromUtf8(part.one));
        } else if (part.count > 1) {
            phrases.append(QString::number(part.count) + QString::fromUtf8(part.many));
        }
    }
    if (phrases.isEmpty()) {
        return std::nullopt;
    }
    QString text = phrases.join(QStringLiteral(", ")) + QLatin1Char('.');
    text[0] = text[0].toUpper();
    return text;
}
