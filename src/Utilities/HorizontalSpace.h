#pragma once

#include <QString>
#include <QStringView>

// The white space inside a line: tabs and the Unicode space separators, never a line break.
namespace HorizontalSpace {

bool is(QChar character);
// The text without horizontal space at either end; line breaks stay.
QString trimmed(QStringView text);

}
