#pragma once

#include <QString>
#include <QStringList>

namespace NearbyText {

// The inline pieces of one visual line as one text: one space between two pieces, none where
// either side already has white space, after an opening bracket, quote, "/", "@", "#" or "-",
// or before closing punctuation ("Read the " + "guide" + "." gives "Read the guide.").
QString join(const QStringList& parts);

}
