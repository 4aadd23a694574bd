#include "Models/StyleMeasure.h"

#include <QRegularExpression>

namespace StyleMeasure {

QString normalizedLanguage(const std::optional<QString>& language)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    const QString lowered = language.value_or(QString()).trimmed().toLower();
    const QString code = lowered.split(separators, Qt::SkipEmptyParts).value(0);
    if (code.isEmpty()) {
        return unknownLanguage;
    }
    if (code == QLatin1String("nb") || code == QLatin1String("nn")) {
        return QStringLiteral("no");
    }
    return code;
}

}
