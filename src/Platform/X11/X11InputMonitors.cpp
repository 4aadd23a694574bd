#include "Platform/X11/X11InputMonitors.h"

#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/X11/ActiveWindowWatcher.h"
#include "Platform/X11/FrontApplication.h"
#include "Platform/X11/X11RawInputReader.h"
#include "Services/Input/SwallowedKeys.h"
#include "Utilities/MonotonicNow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

namespace {

constexpr std::uint32_t leftButton = 1;

// Left and right presses and the four wheel directions; the middle button only pastes the primary
// selection, which moves nothing the reader relies on.
bool isCountedButton(std::uint32_t button)
{
    return button == leftButton || button == 3 || (button >= 4 && button <= 7);
}

bool hasWindows()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool isPointerOverTarvikWindow()
{
    return hasWindows() && QGuiApplication::topLevelAt(QCursor::pos()) != nullptr;
}

}

X11InputMonitors::X11InputMonitors()
    : X11InputMonitors(
        X11RawInputReader::shared(), ActiveWindowWatcher::shared(),
        [] { return FrontApplication::shared().processIdentifier(); }, &AccessibilityStatus::isTrusted)
{
}

X11InputMonitors::X11InputMonitors(X11RawInputReader& reader, ActiveWindowWatcher& activeWindow,
                                   ProcessOfActiveWindow frontProcess, std::function<bool()> isTrusted)
    : reader_(reader)
    , activeWindow_(activeWindow)
    , frontProcess_(std::move(frontProcess))
    , isTrusted_(std::move(isTrusted))
{
}

X11InputMonitors::~X11InputMonitors()
{
    remove();
    QObject::disconnect(activationConnection_);
}

bool X11InputMonitors::isTrusted()
{
    return isTrusted_();
}

bool X11InputMonitors::install(Handlers handlers)
{
    if (!reader_.isWatching()) {
        return false;
    }
    handlers_ = std::move(handlers);
    if (hasWindows()) {
        tarvikFocus_ = {.start = std::chrono::nanoseconds::zero(), .end = monotonicNow()};
        focusConnection_ =
            QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &reader_, [this](QWindow* focused) {
                (focused ? tarvikFocus_.start : tarvikFocus_.end) = monotonicNow();
            });
    }
    inputConnection_ = QObject::connect(&reader_, &RawInputSource::rawInput, &reader_,
                                        [this](const RawInputEvent& event) { handle(event); });
    return true;
}

void X11InputMonitors::remove()
{
    QObject::disconnect(inputConnection_);
    QObject::disconnect(focusConnection_);
    handlers_ = {};
}

void X11InputMonitors::observeActivations(std::function<void()> handler)
{
    lastActiveProcess_ = frontProcess_();
    activationConnection_ = QObject::connect(&activeWindow_, &ActiveWindowWatcher::activeWindowChanged, &activeWindow_,
                                             [this, handler = std::move(handler)] {
                                                 const std::optional<qint64> process = frontProcess_();
                                                 if (!process || process == lastActiveProcess_) {
                                                     return;
                                                 }
                                                 lastActiveProcess_ = process;
                                                 handler();
                                             });
}

bool X11InputMonitors::isTypedIntoTarvik(std::chrono::nanoseconds stamp) const
{
    if (!hasWindows() || stamp < tarvikFocus_.start) {
        return false;
    }
    return QGuiApplication::focusWindow() != nullptr || stamp <= tarvikFocus_.end;
}

void X11InputMonitors::handle(const RawInputEvent& event)
{
    switch (event.kind) {
    case RawInputEvent::Kind::keyPress:
        // A key without a symbol is no typing: the dictation key's own inert tap among them.
        if (!event.isModifier && !event.hasNoSymbol
            && !SwallowedKeys::shared().notePress(event.detail, event.modifiers, event.serverTime)
            && !isTypedIntoTarvik(event.stamp)) {
            handlers_.key();
        }
        return;
    case RawInputEvent::Kind::keyRelease: SwallowedKeys::shared().noteRelease(event.detail); return;
    case RawInputEvent::Kind::buttonPress:
        if (event.detail == leftButton) {
            isButtonOneHeld_ = true;
        }
        if (isCountedButton(event.detail) && !isPointerOverTarvikWindow()) {
            handlers_.click();
        }
        return;
    case RawInputEvent::Kind::buttonRelease:
        if (event.detail == leftButton) {
            isButtonOneHeld_ = false;
        }
        return;
    case RawInputEvent::Kind::motion:
        if (isButtonOneHeld_ && !isPointerOverTarvikWindow()) {
            handlers_.click();
        }
        return;
    }
}
