#pragma once

#include <QString>
#include <QStringList>

// Reads an Exec value back the way a launcher does: string escapes first, then quoting, then the
// "%%" field code. Other field codes are not expected in Tarvik's entry and are kept as written.
inline QStringList parsedDesktopEntryExec(const QString& value)
{
    QString unescaped;
    for (qsizetype index = 0; index < value.size(); ++index) {
        const QChar character = value.at(index);
        if (character != QLatin1Char('\\') || index + 1 == value.size()) {
            unescaped += character;
            continue;
        }
        const QChar next = value.at(++index);
        unescaped += next == QLatin1Char('s') ? QChar(QLatin1Char(' '))
            : next == QLatin1Char('n')        ? QChar(QLatin1Char('\n'))
            : next == QLatin1Char('t')        ? QChar(QLatin1Char('\t'))
            : next == QLatin1Char('r')        ? QChar(QLatin1Char('\r'))
                                              : next;
    }
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype index = 0; index < unescaped.size(); ++index) {
        const QChar character = unescaped.at(index);
        if (quoted) {
            if (character == QLatin1Char('"')) {
                quoted = false;
            } else if (character == QLatin1Char('\\') && index + 1 < unescaped.size()) {
                current += unescaped.at(++index);
            } else {
                current += character;
            }
        } else if (character == QLatin1Char('"')) {
            quoted = inArgument = true;
        } else if (character == QLatin1Char(' ') || character == QLatin1Char('\t')) {
            if (inArgument) {
                arguments.append(current);
            }
            current.clear();
            inArgument = false;
        } else {
            current += character;
            inArgument = true;
        }
    }
    if (inArgument) {
        arguments.append(current);
    }
    for (QString& argument : arguments) {
        argument.replace(QLatin1String("%%"), QLatin1String("%"));
    }
    return arguments;
}
