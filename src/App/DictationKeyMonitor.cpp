#include "App/DictationKeyMonitor.h"

#include "Constants/AppSignals.h"
#include "Models/HotkeyOption.h"
#include "Services/RawInputSource.h"
#include "Utilities/AppLogger.h"
#include "Utilities/MonotonicNow.h"

#include <cmath>

DictationKeyMonitor::DictationKeyMonitor(RawInputSource& source, DefaultsStore& defaults,
                                         std::function<bool()> isRecording, QObject* parent)
    : QObject(parent)
    , source_(source)
    , defaults_(defaults)
    , machine_(defaults, std::move(isRecording))
{
    deadlineTimer_.setSingleShot(true);
    deadlineTimer_.setTimerType(Qt::PreciseTimer);
    connect(&deadlineTimer_, &QTimer::timeout, this, [this] {
        machine_.advanceTo(monotonicNow());
        armTimerForNextDeadline();
    });
}

DictationKeyMonitor::~DictationKeyMonitor()
{
    if (captureAhead_.open) {
        source_.setKeyPressWatch({});
    }
}

void DictationKeyMonitor::setCaptureAhead(CaptureAhead capture)
{
    captureAhead_ = std::move(capture);
    // The reading thread reads the choice as stored: the move of an older setting to it is made
    // here, on the main thread, before any press.
    HotkeySettings::getSelectedHotkey(defaults_);
    source_.setKeyPressWatch([this, open = captureAhead_.open](const RawInputEvent& event) {
        if (open && route(event, keycodeOf(HotkeySettings::current(defaults_))) == Route::dictationKeyDown) {
            open();
        }
    });
}

std::optional<std::uint32_t> DictationKeyMonitor::keycodeOf(HotkeyOption option) const
{
    const auto keyName = xkbKeyName(option);
    return keyName ? source_.keycodeForKeyName(*keyName) : std::nullopt;
}

void DictationKeyMonitor::setupHotkeyMonitoring()
{
    if (isArmed_) {
        return;
    }
    isArmed_ = true;
    connect(&source_, &RawInputSource::rawInput, this, &DictationKeyMonitor::handle);
    // The grant changes nothing for key watching; arming again is a no-op by design.
    connect(&AppSignals::shared(), &AppSignals::accessibilityPermissionGranted, this,
            &DictationKeyMonitor::setupHotkeyMonitoring);
    if (HotkeySettings::current(defaults_) == HotkeyOption::fn) {
        AppLogger::info(QStringLiteral("The Fn key is chosen as the dictation key, but it never reaches the system"),
                        AppLogger::hotkeys());
    }
}

DictationKeyMonitor::Route DictationKeyMonitor::route(const RawInputEvent& event,
                                                      std::optional<std::uint32_t> dictationKeycode)
{
    if (!event.isKey()) {
        return Route::ignored;
    }
    const bool isPress = event.kind == RawInputEvent::Kind::keyPress;
    if (dictationKeycode && event.detail == *dictationKeycode) {
        return isPress ? Route::dictationKeyDown : Route::dictationKeyUp;
    }
    return isPress && !event.isModifier ? Route::otherKeyDown : Route::ignored;
}

void DictationKeyMonitor::handle(const RawInputEvent& event)
{
    if (!event.isKey() || (inertKeycode_ != 0 && event.detail == inertKeycode_)) {
        return;
    }
    switch (route(event, keycodeOf(HotkeySettings::getSelectedHotkey(defaults_)))) {
    case Route::dictationKeyDown:
        // Opened already, by the key press watch.
        isCaptureOpenAhead_ = static_cast<bool>(captureAhead_.open);
        if (event.isModifier && tapInertKey_) {
            inertKeycode_ = tapInertKey_();
        }
        machine_.keyChanged(true, event.stamp);
        break;
    case Route::dictationKeyUp:
        machine_.keyChanged(false, event.stamp);
        releaseCaptureAhead();
        break;
    case Route::otherKeyDown:
        machine_.otherKeyPressed(event.stamp);
        releaseCaptureAhead();
        break;
    case Route::ignored: return;
    }
    armTimerForNextDeadline();
}

void DictationKeyMonitor::releaseCaptureAhead()
{
    if (isCaptureOpenAhead_ && captureAhead_.release) {
        captureAhead_.release();
    }
    isCaptureOpenAhead_ = false;
}

void DictationKeyMonitor::armTimerForNextDeadline()
{
    const auto deadline = machine_.nextDeadline();
    if (!deadline) {
        deadlineTimer_.stop();
        return;
    }
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(*deadline - monotonicNow());
    deadlineTimer_.start(std::max(remaining, std::chrono::milliseconds(0)));
}
