#pragma once

#include <QString>
#include <QStringList>

// Lists inside English sentences. Any thread.
namespace EnglishList {

// "a and b", "a, b, and c": ICU's English conjunction list of the standard width; the parts joined
// by commas when ICU cannot make one.
QString joined(const QStringList& parts);

}
