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

bool ownsSelection(QClipboard::Mode mode)
{
    return mode == QClipboard::Selection ? SelectionOwnership::ownsPrimarySelection()
                                         : SelectionOwnership::ownsClipboard();
}
}

ClipboardService::ClipboardService(DefaultsStore& defaults, FrontAppLookup frontApp, std::function<bool()> isTrusted,
                                   PermissionPrompt prompt, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , frontApp_(frontApp ? std::move(frontApp) : FrontAppLookup([] { return std::optional<FrontApplication::App>(); }))
    , isTrusted_(isTrusted ? std::move(isTrusted) : std::function<bool()>(&AccessibilityStatus::isTrusted))
    , prompt_(prompt ? std::move(prompt) : PermissionPrompt(&askToEnableAccessibility))
{
}

ClipboardService::~ClipboardService() = default;

ClipboardService& ClipboardService::shared()
{
    static ClipboardService service(AppEnvironment::defaults(), [] { return FrontApplication::shared().current(); });
    return service;
}

std::optional<std::uint32_t> ClipboardService::hold(const QString& text, QClipboard::Mode mode)
{
    lateWatch_.reset();
    QClipboard* clipboard = QGuiApplication::clipboard();
    std::uint32_t& claimTime = mode == QClipboard::Selection ? primaryClaim_ : clipboardClaim_;
    if (ownsSelection(mode) && clipboard->text(mode) == text) {
        return claimTime;
    }
    // One claim that replaces the text, never a clear before it: a clipboard manager puts its
    // own last text back on a clipboard that has no owner. The server ignores a claim stamped
    // before the current owner's, so the stamp is fresh, and a manager that claimed in between
    // is answered by one more claim.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<std::uint32_t> now = ApplicationEventTime::refresh();
        clipboard->setText(text, mode);
        if (ownsSelection(mode) && clipboard->text(mode) == text) {
            claimTime = now.value_or(0);
            return claimTime;
        }
    }
    return std::nullopt;
}

void ClipboardService::copy(const QString& text)
{
    if (!hold(text, QClipboard::Clipboard)) {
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
    const std::optional<FrontApplication::App> front = frontApp_();
    const PasteKeystroke keystroke = pasteKeystroke(forTerminal, front ? front->bundleIdentifier : std::nullopt);
    if (keystroke == PasteKeystroke::shiftInsert) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) {
            ApplicationEventTime::refresh();
            clipboard->setText(clipboard->text(QClipboard::Clipboard), QClipboard::Selection);
        }
    }
    return postKeystroke(keystroke);
}

std::optional<QList<SelectionRequestWatch::Claim>> ClipboardService::holdForKeystroke(const QString& text,
                                                                                      PasteKeystroke keystroke)
{
    using Selection = SelectionRequestWatch::Selection;
    const std::optional<std::uint32_t> clipboardClaim = hold(text, QClipboard::Clipboard);
    if (!clipboardClaim) {
        return std::nullopt;
    }
    QList<SelectionRequestWatch::Claim> claims {{Selection::clipboard, *clipboardClaim}};
    if (keystroke == PasteKeystroke::shiftInsert && QGuiApplication::clipboard()->supportsSelection()) {
        const std::optional<std::uint32_t> primaryClaim = hold(text, QClipboard::Selection);
        if (!primaryClaim) {
            return std::nullopt;
        }
        claims.append({Selection::primary, *primaryClaim});
    }
    return claims;
}

QCoro::Task<PasteOutcome> ClipboardService::paste(QString text, bool forTerminal, std::function<void()> pastedLate)
{
    const std::optional<FrontApplication::App> front = frontApp_();
    const PasteKeystroke keystroke = pasteKeystroke(forTerminal, front ? front->bundleIdentifier : std::nullopt);
    const std::optional<QList<SelectionRequestWatch::Claim>> claims = holdForKeystroke(text, keystroke);
    if (!claims) {
        co_return PasteOutcome::clipboardTaken;
    }
    // Made before the keys, so that no request for the text can come before it watches.
    auto watch = std::make_unique<SelectionRequestWatch>(
        *claims, text,
        SelectionRequestWatch::Target {front ? std::optional(front->processIdentifier) : std::nullopt,
                                       front ? front->window : 0});
    if (!postKeystroke(keystroke)) {
        co_return PasteOutcome::keysNotPosted;
    }
    // A window of Tarvik's own reads the clipboard inside the app, and nothing can be asked.
    if (!watch->isWatching() || QGuiApplication::focusWindow() != nullptr) {
        co_return PasteOutcome::pasted;
    }
    if (!watch->outcome()) {
        co_await qCoro(watch.get(), &SelectionRequestWatch::decided, pasteAnswerBound);
    }
    if (const std::optional<PasteOutcome> outcome = watch->outcome()) {
        co_return *outcome;
    }
    if (pastedLate) {
        connect(watch.get(), &SelectionRequestWatch::decided, this, [this, pastedLate = std::move(pastedLate)] {
            const bool wasPasted = lateWatch_->outcome() == PasteOutcome::pasted;
            lateWatch_.release()->deleteLater();
            if (wasPasted) {
                pastedLate();
            }
        });
        lateWatch_ = std::move(watch);
    }
    co_return PasteOutcome::notAsked;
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
