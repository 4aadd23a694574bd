#include "Services/ClipboardService.h"

#include "Models/InterfaceSurface.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/Desktop/SystemSettingsLinks.h"
#include "Platform/X11/ApplicationEventTime.h"
#include "Platform/X11/FrontApplication.h"
#include "Platform/X11/SelectionOwnership.h"
#include "Platform/X11/SelectionRequestWatch.h"
#include "Platform/X11/XTestKeyboard.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DefaultsStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <qcoro/qcorosignal.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

const QString hasRequestedKey = QStringLiteral("hasRequestedAccessibilityPermission");
const QString hasShownWarningKey = QStringLiteral("hasShownAccessibilityWarning");

void askToEnableAccessibility()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        nullptr, QStringLiteral("Accessibility"),
        QStringLiteral("Tarvik reads and writes text in other apps through the desktop's accessibility "
                       "support, which is off. Turn it on? Apps pick it up when they next start."));
    if (answer == QMessageBox::Yes) {
        AccessibilityStatus::setEnabled(true);
    }
}

// Puts the text alone on the clipboard or the primary selection; whether Tarvik now holds it
// there.
bool holdOnClipboard(const QString& text, QClipboard::Mode mode)
{
    // The server ignores a claim stamped before the current owner's, so the stamp is fresh.
    ApplicationEventTime::refresh();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear(mode);
    clipboard->setText(text, mode);
    const bool owns = mode == QClipboard::Selection ? SelectionOwnership::ownsPrimarySelection()
                                                    : SelectionOwnership::ownsClipboard();
    return owns && clipboard->text(mode) == text;
}
}

ClipboardService::ClipboardService(DefaultsStore& defaults, FrontAppLookup frontApp, std::function<bool()> isTrusted,
                                   PermissionPrompt prompt, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , frontApp_(frontApp ? std::move(frontApp) : FrontAppLookup([] { return std::optional<QString>(); }))
    , isTrusted_(isTrusted ? std::move(isTrusted) : std::function<bool()>(&AccessibilityStatus::isTrusted))
    , prompt_(prompt ? std::move(prompt) : PermissionPrompt(&askToEnableAccessibility))
{
}

ClipboardService::~ClipboardService() = default;

ClipboardService& ClipboardService::shared()
{
    static ClipboardService service(AppEnvironment::defaults(), [] {
        const std::optional<FrontApplication::App> front = FrontApplication::shared().current();
        return front ? front->bundleIdentifier : std::nullopt;
    });
    return service;
}

void ClipboardService::copy(const QString& text)
{
    if (!holdOnClipboard(text, QClipboard::Clipboard)) {
        AppLogger::error(QStringLiteral("Clipboard write verification failed"), std::nullopt,
                         AppLogger::transcription());
    }
}

ClipboardService::PasteKeystroke ClipboardService::pasteKeystroke(bool forTerminal,
                                                                  const std::optional<QString>& frontApp)
{
    const bool isTerminal = forTerminal || (frontApp && terminalApps().contains(frontApp->toLower()));
    return isTerminal ? PasteKeystroke::shiftInsert : PasteKeystroke::controlV;
}

bool ClipboardService::paste(bool forTerminal)
{
    const PasteKeystroke keystroke = pasteKeystroke(forTerminal, frontApp_());
    if (keystroke == PasteKeystroke::shiftInsert) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) {
            ApplicationEventTime::refresh();
            clipboard->setText(clipboard->text(QClipboard::Clipboard), QClipboard::Selection);
        }
    }
    return postKeystroke(keystroke);
}

bool ClipboardService::holdForKeystroke(const QString& text, PasteKeystroke keystroke)
{
    return holdOnClipboard(text, QClipboard::Clipboard)
        && (keystroke != PasteKeystroke::shiftInsert || !QGuiApplication::clipboard()->supportsSelection()
            || holdOnClipboard(text, QClipboard::Selection));
}

QCoro::Task<PasteOutcome> ClipboardService::paste(QString text, bool forTerminal)
{
    const PasteKeystroke keystroke = pasteKeystroke(forTerminal, frontApp_());
    if (!holdForKeystroke(text, keystroke)) {
        co_return PasteOutcome::clipboardTaken;
    }
    QList<SelectionRequestWatch::Selection> selections {SelectionRequestWatch::Selection::clipboard};
    if (keystroke == PasteKeystroke::shiftInsert && QGuiApplication::clipboard()->supportsSelection()) {
        selections.append(SelectionRequestWatch::Selection::primary);
    }
    // Made before the keys, so that no request for the text can come before it watches.
    SelectionRequestWatch watch(selections);
    if (!postKeystroke(keystroke)) {
        co_return PasteOutcome::keysNotPosted;
    }
    // A window of Tarvik's own reads the clipboard inside the app, and nothing can be asked.
    if (!watch.isWatching() || QGuiApplication::focusWindow() != nullptr) {
        co_return PasteOutcome::pasted;
    }
    if (!watch.isDecided()) {
        co_await qCoro(&watch, &SelectionRequestWatch::decided, pasteAnswerBound);
    }
    if (watch.wasServed()) {
        co_return PasteOutcome::pasted;
    }
    co_return watch.wasTaken() ? PasteOutcome::clipboardTaken : PasteOutcome::notAsked;
}

bool ClipboardService::postKeystroke(PasteKeystroke keystroke)
{
    if (!keyboard_) {
        keyboard_ = std::make_unique<XTestKeyboard>();
    }
    const std::vector<xkb_keysym_t> keys = keystroke == PasteKeystroke::shiftInsert
        ? std::vector<xkb_keysym_t> {XKB_KEY_Shift_L, XKB_KEY_Insert}
        : std::vector<xkb_keysym_t> {XKB_KEY_Control_L, XKB_KEY_v};
    if (!keyboard_->pressChord(keys)) {
        AppLogger::error(QStringLiteral("Could not create auto-paste keyboard events"), std::nullopt,
                         AppLogger::permissions());
        return false;
    }
    return true;
}

bool ClipboardService::isAccessibilityTrusted() const
{
    return isTrusted_();
}

bool ClipboardService::shouldRequestAccessibilityPermission(bool isTrusted, bool wasPreviouslyRequested, bool force)
{
    return !isTrusted && (force || !wasPreviouslyRequested);
}

void ClipboardService::requestAccessibilityPermission(bool force)
{
    const bool wasRequested = defaults_.boolValue(hasRequestedKey) || defaults_.boolValue(hasShownWarningKey);
    if (!shouldRequestAccessibilityPermission(isAccessibilityTrusted(), wasRequested, force)) {
        return;
    }
    defaults_.setValue(hasRequestedKey, true);
    prompt_();
}

void ClipboardService::openAccessibilitySettings()
{
    SystemSettingsLinks().open(SystemSettingsLinks::Pane::accessibility);
}
