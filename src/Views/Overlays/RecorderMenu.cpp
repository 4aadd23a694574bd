#include "Views/Overlays/RecorderMenu.h"

#include "Views/Overlays/MiniRecorderView.h"

#include <QMenu>

namespace {

void addItems(QMenu& menu, MiniRecorderView& pill, const QList<RecorderMenuItem>& items)
{
    for (const RecorderMenuItem& item : items) {
        switch (item.kind) {
        case RecorderMenuItem::Kind::divider: menu.addSeparator(); break;
        case RecorderMenuItem::Kind::submenu:
            addItems(*menu.addMenu(item.title), pill, pill.moreLanguagesMenu());
            break;
        case RecorderMenuItem::Kind::action: {
            QAction* action = menu.addAction(item.title);
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
            action->setEnabled(item.enabled);
            QObject::connect(action, &QAction::triggered, &pill, [&pill, item] { pill.trigger(item); });
            break;
        }
        }
    }
}

}

std::unique_ptr<QMenu> makeRecorderMenu(MiniRecorderView& pill, const QList<RecorderMenuItem>& items)
{
    auto menu = std::make_unique<QMenu>();
    addItems(*menu, pill, items);
    return menu;
}
