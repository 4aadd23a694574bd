#include "Utilities/DesktopEntryValue.h"

#include <algorithm>

QString DesktopEntryValue::string(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text.at(index);
        if (character == QLatin1Char('\\')) {
            escaped += QLatin1String("\\\\");
        } else if (character == QLatin1Char('\n')) {
            escaped += QLatin1String("\\n");
        } else if (character == QLatin1Char('\t')) {
            escaped += QLatin1String("\\t");
        } else if (character == QLatin1Char('\r')) {
            escaped += QLatin1String("\\r");
        } else if (character == QLatin1Char(' ') && index == 0) {
            escaped += QLatin1String("\\s");
        } else {
            escaped += character;
        }
    }
    return escaped;
}

QString DesktopEntryValue::execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    static const QString escapedInQuotes = QStringLiteral("\"`$\\");
    const bool needsQuotes = argument.isEmpty()
        || std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    QString quoted;
    for (const QChar character : argument) {
        if (needsQuotes && escapedInQuotes.contains(character)) {
            quoted += QLatin1Char('\\');
        }
        quoted += character;
        if (character == QLatin1Char('%')) {
            quoted += QLatin1Char('%');
        }
    }
    return needsQuotes ? QLatin1Char('"') + quoted + QLatin1Char('"') : quoted;
}

QString DesktopEntryValue::exec(const QString& program)
{
    return string(execArgument(program));
}
