#pragma once

#include "Models/LearnedItem.h"
#include "Models/LearnedItemStatus.h"

#include <QDateTime>
#include <QString>
#include <optional>

// What the row of one learned correction or spelling says: its status badge, the line of
// evidence and the note under it.
namespace LearnedItemRowText {

// "On trial", "In use", "Not used".
QString badgeTitle(LearnedItemStatus status);
// The badge's symbol name.
QString badgeIcon(LearnedItemStatus status);
// The palette colour the badge is drawn in, by its name in the theme's colours.
QString badgeColor(LearnedItemStatus status);

// "Seen in 3 dictations on 2 days · from your edits · last seen yesterday · kept 1 time", the last
// seen date told relative to `now` in the user's locale.
QString evidence(const LearnedItem& item, const QDateTime& now);
// A retired item's reason; for any other item how far it is from taking effect. Nothing when
// there is nothing to say.
std::optional<QString> note(const LearnedItem& item);

}
