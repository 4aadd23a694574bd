#include "Controllers/WritingNoticePanel.h"

#include "Platform/X11/X11RawInputReader.h"
#include "Views/Overlays/OverlayWindow.h"
#include "Views/Overlays/WritingNoDraftView.h"
#include "Views/Overlays/WritingNoticeView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

using namespace std::chrono_literals;

WritingNoticePanel::WritingNoticePanel(RawInputSource* rawInput, QObject* parent)
    : QObject(parent)
    , rawInput_(rawInput)
{
    expiry_.setSingleShot(true);
    connect(&expiry_, &QTimer::timeout, this, &WritingNoticePanel::hide);
}

WritingNoticePanel::~WritingNoticePanel() = default;

void WritingNoticePanel::show(const Notice& notice, const std::optional<QRectF>& near)
{
    hide();
    if (QGuiApplication::screens().isEmpty()) {
        return;
    }
    QPointer<WritingNoticePanel> self(this);
    auto view = std::make_unique<WritingNoticeView>(notice, [self] {
        if (self) {
            self->hide();
        }
    });
    const int width = WritingNoticeView::fixedWidth;
    // Centred under the rectangle, else just below and right of the pointer.
    const QRectF anchor = near ? QRectF(near->center().x() - width / 2.0 + 12, near->top() + 16, 1, 1)
                               : QRectF(QCursor::pos(), QSizeF(1, 1));
    present(QStringLiteral("Views/Overlays/WritingNoticeCard.qml"), std::move(view), width, anchor, true, 15s,
            notice.title + QStringLiteral(". ") + notice.message);
}

void WritingNoticePanel::show(const NoDraft& noDraft)
{
    hide();
    if (QGuiApplication::screens().isEmpty()) {
        return;
    }
    const QRectF anchor = noDraft.anchor(QCursor::pos());
    present(QStringLiteral("Views/Overlays/WritingNoDraftCard.qml"),
            std::make_unique<WritingNoDraftView>(noDraft.reason), 0, anchor, false, 6s, noDraft.reason.spoken());
}

void WritingNoticePanel::hide()
{
    expiry_.stop();
    QObject::disconnect(monitor_);
    monitor_ = {};
    if (window_) {
        window_->orderOut();
    }
}

void WritingNoticePanel::present(const QString& card, std::unique_ptr<QObject> view, int width, const QRectF& anchor,
                                 bool takesClicks, std::chrono::seconds lifetime, const QString& announcement)
{
    if (!window_) {
        window_ = std::make_unique<OverlayWindow>();
    }
    QScreen* screen = QGuiApplication::screenAt(anchor.center().toPoint());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    window_->setIgnoresMouseEvents(!takesClicks);
    window_->present(card, view.get(), width, anchor, screen->availableGeometry());
    // The old view goes once its card has gone, which may be in the middle of a click.
    if (content_) {
        content_.release()->deleteLater();
    }
    content_ = std::move(view);
    window_->orderFrontRegardless();
    if (!rawInput_) {
        rawInput_ = &X11RawInputReader::shared();
    }
    monitor_ = connect(rawInput_, &RawInputSource::rawInput, this, &WritingNoticePanel::handleRawInput);
    expiry_.start(lifetime);
    window_->announce(announcement);
}

void WritingNoticePanel::handleRawInput(const RawInputEvent& event)
{
    const bool isKey = event.kind == RawInputEvent::Kind::keyPress && !event.isModifier && !event.hasNoSymbol;
    // Buttons 1 to 3; the wheel's 4 to 7 are no click. A click on the notice's own buttons acts.
    const bool isClick = event.kind == RawInputEvent::Kind::buttonPress && event.detail >= 1 && event.detail <= 3
        && QGuiApplication::topLevelAt(QCursor::pos()) == nullptr;
    if (isKey || isClick) {
        hide();
    }
}
