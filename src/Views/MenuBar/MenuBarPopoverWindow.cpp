#include "Views/MenuBar/MenuBarPopoverWindow.h"

#include "Utilities/AppLogger.h"
#include "Views/MenuBar/MenuBarDashboardModel.h"
#include "Views/TarvikQml.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace {

// The X server refuses a grab while another client holds one (a tray host still handling the
// click that opened the popover) or before the window is viewable; a few tries cover both.
constexpr int grabAttemptLimit = 20;
constexpr int grabRetryMilliseconds = 25;

}

MenuBarPopoverWindow::MenuBarPopoverWindow(MenuBarDashboardModel& model)
{
    setFlags(Qt::Popup | Qt::FramelessWindowHint);
    setTitle(QStringLiteral("Tarvik"));
    TarvikQml::prepare(*engine());
    setResizeMode(QQuickView::SizeViewToRootObject);
    setInitialProperties({{QStringLiteral("viewModel"), QVariant::fromValue(&model)}});
    setSource(TarvikQml::fileUrl(QStringLiteral("Views/MenuBar/MenuBarDashboardView.qml")));
    if (!rootObject()) {
        for (const QQmlError& error : errors()) {
            AppLogger::warning(QStringLiteral("Tray popover: ") + error.toString(), AppLogger::service());
        }
    }
}

void MenuBarPopoverWindow::exposeEvent(QExposeEvent* event)
{
    QQuickView::exposeEvent(event);
    if (isExposed() && !hasGrab_ && grabAttempts_ == 0) {
        grabInput();
    }
}

void MenuBarPopoverWindow::grabInput()
{
    ++grabAttempts_;
    const bool keyboard = setKeyboardGrabEnabled(true);
    const bool pointer = setMouseGrabEnabled(true);
    hasGrab_ = keyboard && pointer;
    if (!hasGrab_ && grabAttempts_ == grabAttemptLimit) {
        AppLogger::warning(
            QStringLiteral("Tray popover: could not take the %1; Escape and clicks outside may not close it")
                .arg(keyboard ? QStringLiteral("pointer") : QStringLiteral("keyboard")),
            AppLogger::service());
    }
    if (!hasGrab_ && grabAttempts_ < grabAttemptLimit && isVisible()) {
        QTimer::singleShot(grabRetryMilliseconds, this, [this] {
            if (isVisible() && !hasGrab_) {
                grabInput();
            }
        });
    }
}

bool MenuBarPopoverWindow::event(QEvent* event)
{
    // Seen before the scene delivers the event to its items, which would take it for themselves.
    const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    // While the pointer is grabbed, a press anywhere on screen arrives here.
    const bool outside = event->type() == QEvent::MouseButtonPress
        && !QRectF(QPointF(0, 0), size()).contains(static_cast<QMouseEvent*>(event)->position());
    if (escape || outside) {
        close();
        return true;
    }
    return QQuickView::event(event);
}
