#include "Views/Overlays/RecorderPanelWindow.h"

#include "Utilities/AppLogger.h"
#include "Views/Overlays/MiniRecorderView.h"
#include "Views/Overlays/OverlayWindow.h"
#include "Views/Overlays/RecorderMenu.h"
#include "Views/TarvikQml.h"

#include <QCursor>
#include <QMenu>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>

RecorderPanelWindow::RecorderPanelWindow(MiniRecorderView& pill, QObject* parent)
    : QObject(parent)
    , pill_(pill)
    , view_(std::make_unique<OverlayWindow>())
{
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->resize(contentSize);
    view_->setMinimumSize(contentSize);
    view_->setMaximumSize(contentSize);
    view_->setInitialProperties({{QStringLiteral("view"), QVariant::fromValue(&pill_)}});
    view_->setSource(TarvikQml::fileUrl(QStringLiteral("Views/Overlays/RecorderPanel.qml")));
    QQuickItem* root = view_->rootObject();
    if (!root) {
        for (const QQmlError& error : view_->errors()) {
            AppLogger::warning(QStringLiteral("Recorder panel: ") + error.toString(), AppLogger::service());
        }
        return;
    }
    connect(root, SIGNAL(dotClicked()), this, SIGNAL(dotClicked()));
    connect(root, SIGNAL(accessibilityTurnOnRequested()), this, SIGNAL(accessibilityTurnOnRequested()));
    connect(root, SIGNAL(menuRequested(QString, QRectF)), this, SLOT(showMenu(QString, QRectF)));
    connect(root, SIGNAL(contextMenuRequested()), this, SLOT(showContextMenu()));
    connect(root, SIGNAL(pillAreaChanged()), this, SLOT(updateMask()));
    connect(&pill_, &MiniRecorderView::measuresChanged, this, &RecorderPanelWindow::updateMask);
}

RecorderPanelWindow::~RecorderPanelWindow()
{
    delete openMenu_;
}

bool RecorderPanelWindow::isReady() const
{
    return view_->rootObject() != nullptr;
}

QWindow* RecorderPanelWindow::window() const
{
    return view_.get();
}

bool RecorderPanelWindow::ignoresMouseEvents() const
{
    return view_->ignoresMouseEvents();
}

void RecorderPanelWindow::setIgnoresMouseEvents(bool ignores)
{
    view_->setIgnoresMouseEvents(ignores);
}

bool RecorderPanelWindow::isVisible() const
{
    return view_->isVisible();
}

void RecorderPanelWindow::orderFrontRegardless()
{
    updateMask();
    view_->orderFrontRegardless();
}

void RecorderPanelWindow::orderOut()
{
    view_->orderOut();
}

QPoint RecorderPanelWindow::frameOrigin() const
{
    return view_->position();
}

void RecorderPanelWindow::setFrameOrigin(const QPoint& origin)
{
    view_->setPosition(origin);
}

QSize RecorderPanelWindow::frameSize() const
{
    return view_->size();
}

QScreen* RecorderPanelWindow::screen() const
{
    return view_->screen();
}

void RecorderPanelWindow::updateMask()
{
    QQuickItem* root = view_->rootObject();
    if (!root) {
        return;
    }
    const QRectF pill = root->property("pillArea").toRectF();
    const double radius = std::min(pill_.cornerRadius(), pill.height() / 2);
    QPainterPath capsule;
    capsule.addRoundedRect(pill, radius, radius);
    view_->setShape(capsule);
}

void RecorderPanelWindow::showMenu(const QString& menu, const QRectF& anchor)
{
    QList<RecorderMenuItem> items;
    if (menu == QLatin1String("mode")) {
        items = pill_.modeMenu();
    } else if (menu == QLatin1String("microphone")) {
        items = pill_.micMenu();
    } else if (menu == QLatin1String("language")) {
        items = pill_.languageMenu();
    }
    // Below the chip when it fits on the screen, else above it.
    std::unique_ptr<QMenu> popup = makeRecorderMenu(pill_, items);
    const QRect chip = anchor.toAlignedRect();
    const int height = popup->sizeHint().height();
    const QRect available = screen() ? screen()->availableGeometry() : QRect();
    const bool fitsBelow = available.isEmpty() || chip.bottom() + 4 + height <= available.bottom();
    popUp(std::move(popup), fitsBelow ? chip.bottomLeft() + QPoint(0, 4) : chip.topLeft() - QPoint(0, height + 4));
}

void RecorderPanelWindow::showContextMenu()
{
    popUp(makeRecorderMenu(pill_, pill_.modelSelectionMenu()), QCursor::pos());
}

void RecorderPanelWindow::popUp(std::unique_ptr<QMenu> menu, const QPoint& place)
{
    delete openMenu_;
    openMenu_ = menu.release();
    // Opening the menu must not take the focus from the app the user dictates into.
    openMenu_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    connect(openMenu_, &QMenu::aboutToHide, openMenu_, &QMenu::deleteLater);
    openMenu_->popup(place);
}
