#pragma once

#include "Platform/X11/FrontApplication.h"
#include "Platform/X11/SelectionRequestWatch.h"
#include "Services/PasteOutcome.h"

#include <QClipboard>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class DefaultsStore;
class XTestKeyboard;

// Tarvik's one way of putting text on the clipboard and of typing a paste into the front app, and
// the place that asks for accessibility. Used on the main thread. On X11 the clipboard is served
// from Tarvik's own event loop, so nothing may block the main thread between `copy` and the
// moment the target app has pasted.
//
//     ClipboardService::shared().copy(text);
//     ClipboardService::shared().paste(surface == InterfaceSurface::terminal);
class ClipboardService : public QObject {
    Q_OBJECT

public:
    // The app in front, nothing when unknown.
    using FrontAppLookup = std::function<std::optional<FrontApplication::App>()>;
    // Offers the user to turn the desktop's accessibility switch on.
    using PermissionPrompt = std::function<void()>;
    enum class PasteKeystroke {
        controlV,
        // What terminals paste with: it takes the primary selection in xterm, VTE terminals,
        // Konsole, kitty and Alacritty.
        shiftInsert,
    };

    // Without a lookup the front app is never known; without a prompt the user is asked in a
    // dialog.
    explicit ClipboardService(DefaultsStore& defaults, FrontAppLookup frontApp = nullptr,
                              std::function<bool()> isTrusted = nullptr, PermissionPrompt prompt = nullptr,
                              QObject* parent = nullptr);
    ~ClipboardService() override;

    static ClipboardService& shared();

    // Replaces whatever the clipboard held by the text alone.
    void copy(const QString& text);
    // Posts the paste keystroke to whatever has the keyboard focus; true when the keys went out.
    // For a terminal, whether the caller says so or the front app is a known terminal, the text
    // on the clipboard is put on the primary selection too.
    bool paste(bool forTerminal);
    // The same for a text that was copied a while ago, when another app may have taken the
    // clipboard since: unless Tarvik still holds the text there, it is put on the clipboard (and
    // the primary selection) again right before the keys, and nothing is posted unless Tarvik
    // holds it there. Then it waits, up to `pasteAnswerBound`, until the app in front has read the
    // text: another app may take the clipboard again between the keys and a read, and the app in
    // front then pastes that app's text instead. A busy app may ask later: while Tarvik holds the
    // text and until the next copy or paste, that request calls `pastedLate`.
    QCoro::Task<PasteOutcome> paste(QString text, bool forTerminal, std::function<void()> pastedLate = nullptr);
    static constexpr std::chrono::milliseconds pasteAnswerBound {3000};
    static PasteKeystroke pasteKeystroke(bool forTerminal, const std::optional<QString>& frontApp);

    bool isAccessibilityTrusted() const;
    void requestAccessibilityPermission(bool force);
    static bool shouldRequestAccessibilityPermission(bool isTrusted, bool wasPreviouslyRequested, bool force);
    // Opens the desktop's accessibility settings, when the desktop has such a pane.
    void openAccessibilitySettings();

private:
    bool postKeystroke(PasteKeystroke keystroke);
    // Puts the text alone on the clipboard or the primary selection, unless Tarvik holds it
    // there already; the time of Tarvik's claim when it now holds it (0 when unknown).
    std::optional<std::uint32_t> hold(const QString& text, QClipboard::Mode mode);
    // The same on the clipboard, and on the primary selection too for a keystroke that pastes
    // from there; the claims when Tarvik holds the text everywhere the keys may read it.
    std::optional<QList<SelectionRequestWatch::Claim>> holdForKeystroke(const QString& text, PasteKeystroke keystroke);

    DefaultsStore& defaults_;
    FrontAppLookup frontApp_;
    std::function<bool()> isTrusted_;
    PermissionPrompt prompt_;
    std::unique_ptr<XTestKeyboard> keyboard_;
    // The watch of a paste that gave up waiting, until the app asks or the next copy or paste.
    std::unique_ptr<SelectionRequestWatch> lateWatch_;
    // The time of Tarvik's latest claim of the clipboard and of the primary selection.
    std::uint32_t clipboardClaim_ = 0;
    std::uint32_t primaryClaim_ = 0;
};
