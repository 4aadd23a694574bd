#include "Controllers/MenuBarPopover.h"

#include "Controllers/MenuBarPopoverPlacement.h"
#include "Views/MenuBar/MenuBarDashboardModel.h"
#include "Views/MenuBar/MenuBarPopoverWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

MenuBarPopover::MenuBarPopover(const HistoryService& history, Actions actions, QObject* parent)
    : QObject(parent)
    , history_(history)
    , actions_(std::move(actions))
{
}

MenuBarPopover::~MenuBarPopover()
{
    delete window_;
}

void MenuBarPopover::toggle(const QRect& iconGeometry)
{
    if (window_) {
        close();
    } else {
        open(iconGeometry);
    }
}

void MenuBarPopover::close()
{
    if (window_) {
        window_->close();
    }
}

void MenuBarPopover::open(const QRect& iconGeometry)
{
    MenuBarDashboardModel::Actions modelActions {
        .openDashboard =
            [this] {
                close();
                actions_.openDashboard();
            },
        .quit =
            [this] {
                close();
                actions_.quit();
            },
        .copy = actions_.copy,
    };
    auto* model = new MenuBarDashboardModel(history_, std::move(modelActions));
    auto* window = new MenuBarPopoverWindow(*model);
    // Deleted after the window's view, which uses it.
    model->setParent(window);
    if (!window->isReady()) {
        delete window;
        return;
    }
    window_ = window;
    // Gone once closed: the next opening starts from the history as it is then.
    connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
        if (!visible) {
            if (window_ == window) {
                window_ = nullptr;
            }
            window->deleteLater();
        }
    });

    const QPoint pointer = QCursor::pos();
    const QPoint anchor = iconGeometry.isEmpty() ? pointer : iconGeometry.center();
    QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // Placed again when the view settles its height, so that it stays on screen.
    const auto place = [window, iconGeometry, pointer, area] {
        window->setPosition(MenuBarPopoverPlacement::origin(iconGeometry, pointer, window->size(),
                                                            area.isEmpty() ? QRect(QPoint(), window->size()) : area));
    };
    place();
    connect(window, &QWindow::heightChanged, window, place);
    window->show();
    window->requestActivate();
}
