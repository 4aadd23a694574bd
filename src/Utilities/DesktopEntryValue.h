#pragma once

#include <QString>

// Values of a desktop entry file, escaped so a launcher reads back exactly the text given.
namespace DesktopEntryValue {

// A value of type string: backslashes, line breaks, tabs and a leading space escaped.
QString string(const QString& text);

// One argument of an Exec key, before string escaping: quoted when it holds a reserved character,
// with '"', '`', '$' and '\' escaped inside the quotes, and every '%' doubled so it is not read as
// a field code.
QString execArgument(const QString& argument);

// The whole Exec value of a program started without arguments.
QString exec(const QString& program);

}
