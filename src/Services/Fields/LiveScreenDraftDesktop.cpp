#include "Services/Fields/LiveScreenDraftDesktop.h"

#include "Models/WritingCompanionSettings.h"
#include "Models/WritingContextSettings.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/FocusedTextField.h"
#include "Platform/X11/AppIdentity.h"
#include "Platform/X11/FrontApplication.h"
#include "Services/ClipboardService.h"
#include "Services/Fields/ScreenDraftReader.h"

#include <QClipboard>
#include <QGuiApplication>

LiveScreenDraftDesktop::LiveScreenDraftDesktop(DefaultsStore& defaults, ScreenText& screen)
    : defaults_(defaults)
    , screen_(screen)
{
}

bool LiveScreenDraftDesktop::fitsCanvas(const std::optional<QRectF>& canvas, const QRectF& window)
{
    return canvas && canvas->width() > smallestWidth && canvas->height() > smallestHeight && window.contains(*canvas);
}

bool LiveScreenDraftDesktop::isAccessible()
{
    return screen_.isPermitted() && AccessibilityStatus::isTrusted();
}

bool LiveScreenDraftDesktop::isExcluded(const QString& app) const
{
    return WritingContextSettings::load(defaults_).excludes(app);
}

std::optional<ScreenDraftTarget> LiveScreenDraftDesktop::target(qint64 pid)
{
    if (FrontApplication::shared().processIdentifier() != pid) {
        return std::nullopt;
    }
    const std::optional<QString> app = AppIdentity::shared().identifier(pid);
    const std::shared_ptr<const FocusedTextField> field = app ? FocusedTextField::focused(pid) : nullptr;
    if (!field
        || !ScreenDraftReader::permits(*app, field->isProtected(), field->webPage().isWeb, field->role(),
                                       isExcluded(*app))) {
        return std::nullopt;
    }
    const std::optional<QRectF> canvas = field->frame();
    const std::optional<ScreenCapture::Window> window = screen_.frontWindow(pid);
    if (!window || !fitsCanvas(canvas, window->frame)) {
        return std::nullopt;
    }
    AtSpiClient& client = AtSpiClient::shared();
    const std::optional<AtSpiObject> application = client.application(pid);
    const std::optional<AtSpiObject> frame =
        application ? client.activeWindow(*application, readingTimeout) : std::nullopt;
    if (!frame) {
        return std::nullopt;
    }
    return ScreenDraftTarget {
        .pid = pid,
        .window = window->id,
        .frame = window->frame,
        .axWindow = *frame,
        .focus = field->focusEvidence(pid),
        .canvas = *canvas,
    };
}

std::optional<std::vector<ScreenText::Line>> LiveScreenDraftDesktop::lines(const ScreenDraftTarget& target)
{
    const std::optional<ScreenText::Frame> frame = screen_.frame(target.pid);
    if (!frame || frame->window != target.window || frame->bounds != target.frame) {
        return std::nullopt;
    }
    const auto canvas = frame->cropped(target.canvas);
    return canvas ? screen_.recognize(canvas->first, canvas->second) : std::nullopt;
}

std::optional<ScreenDraftInsertion> LiveScreenDraftDesktop::insertion(const ScreenDraftTarget& target,
                                                                      const std::vector<ScreenText::Line>& lines)
{
    const std::shared_ptr<const FocusedTextField> field = FocusedTextField::focused(target.pid);
    if (!field || field->focusSource() != target.focus.source
        || field->focusEvidence(target.pid).element != target.focus.element) {
        return std::nullopt;
    }
    return ScreenDraftInsertion::read(*field, target.canvas, lines);
}

bool LiveScreenDraftDesktop::showsWindow(const ScreenDraftTarget& target)
{
    if (FrontApplication::shared().processIdentifier() != target.pid) {
        return false;
    }
    const std::optional<ScreenCapture::Window> window = screen_.frontWindow(target.pid);
    return window && window->id == target.window && window->frame == target.frame;
}

bool LiveScreenDraftDesktop::mayPaste(const ScreenDraftTarget& target)
{
    if (!WritingCompanionSettings::load(defaults_).suggests) {
        return false;
    }
    const std::optional<QString> app = AppIdentity::shared().identifier(target.pid);
    if (!app || isExcluded(*app) || !showsWindow(target)) {
        return false;
    }
    // The window's app is asked directly under the bus name it was read from: looking the app up
    // again would cost the bus's usual bound.
    AtSpiClient& client = AtSpiClient::shared();
    return client.activeWindow(AtSpiClient::application(target.axWindow.service), pasteTimeout) == target.axWindow
        && target.focus.isCurrent();
}

bool LiveScreenDraftDesktop::copy(const QString& text)
{
    ClipboardService::shared().copy(text);
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard) == text;
}

bool LiveScreenDraftDesktop::paste()
{
    // The clipboard is served from the main thread's event loop, so nothing waits for the paste.
    return ClipboardService::shared().paste(false);
}
