#pragma once

#include "Views/Overlays/RecorderMenuItem.h"

#include <QList>
#include <memory>

class MiniRecorderView;
class QMenu;

// A popup menu of the pill's items: a checked item carries a check mark, a divider is a
// separator, the submenu entry opens "More languages", and choosing an item has the pill carry
// it out.
std::unique_ptr<QMenu> makeRecorderMenu(MiniRecorderView& pill, const QList<RecorderMenuItem>& items);
