#pragma once

#include <QString>

namespace CodePointOrder {

// Whether `left` sorts before `right` by Unicode code points. QString's own order compares UTF-16
// units, which puts characters above U+FFFF before U+E000 to U+FFFF.
bool precedes(const QString& left, const QString& right);

}
