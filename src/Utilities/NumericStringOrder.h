#pragma once

#include <QStringView>

// Orders version-like texts without a locale: runs of ASCII digits compare by their value
// ("01" equals "1" and what follows decides), every other character by its code point, and a
// text that is a prefix of another orders first. So 1.10 follows 1.9 and 1.0.0 follows 1.0.
namespace NumericStringOrder {

// Negative, zero or positive as a orders before, with or after b.
int compare(QStringView a, QStringView b);

}
