#include "Controllers/DictationDesktop.h"

#include "Platform/X11/AppIdentity.h"
#include "Platform/X11/FrontApplication.h"
#include "Platform/X11/X11ClientWindows.h"
#include "Services/ClipboardService.h"
#include "Services/Fields/DictationField.h"
#include "Services/Learning/CorrectionHandOn.h"
#include "Services/Learning/CorrectionObserver.h"

namespace {

class CapturedField : public DictationDesktop::Field {
public:
    explicit CapturedField(std::unique_ptr<DictationField> field)
        : field_(std::move(field))
    {
    }

    qint64 processIdentifier() const override { return field_->processIdentifier(); }
    FieldFocus focusState() const override { return field_->focusState(); }
    bool focus() const override { return field_->focus(); }
    WritingInsertionResult attemptInsertion(const QString& text) const override
    {
        return field_->attemptInsertion(text);
    }

private:
    std::unique_ptr<DictationField> field_;
};

bool activateWindowOf(const DictationDesktop::App& app)
{
    X11ClientWindows& windows = X11ClientWindows::shared();
    const std::optional<std::uint32_t> window = app.window != 0 && windows.isListed(app.window)
        ? std::optional(app.window)
        : windows.topmostWindow(app.processIdentifier);
    return window && windows.activate(*window);
}

}

DictationDesktop DictationDesktop::standard()
{
    DictationDesktop desktop;
    desktop.frontApp = []() -> std::optional<App> {
        const std::optional<FrontApplication::App> front = FrontApplication::shared().current();
        if (!front) {
            return std::nullopt;
        }
        return App {front->processIdentifier, front->bundleIdentifier, front->window};
    };
    desktop.applicationName = [](qint64 processIdentifier) { return AppIdentity::shared().name(processIdentifier); };
    desktop.isTrusted = [] { return ClipboardService::shared().isAccessibilityTrusted(); };
    desktop.requestAccessibilityPermission = [](bool force) {
        ClipboardService::shared().requestAccessibilityPermission(force);
    };
    desktop.copy = [](const QString& text) { ClipboardService::shared().copy(text); };
    desktop.paste = [](QString text, bool forTerminal, std::function<void()> pastedLate) {
        return ClipboardService::shared().paste(std::move(text), forTerminal, std::move(pastedLate));
    };
    desktop.captureField = [](qint64 processIdentifier) -> FieldPointer {
        std::unique_ptr<DictationField> field = DictationField::capture(processIdentifier);
        return field ? std::make_shared<CapturedField>(std::move(field)) : nullptr;
    };
    desktop.activate = &activateWindowOf;
    desktop.follow = [](const DictationRecord& record, qint64 processIdentifier) {
        CorrectionObserver::shared().begin(record, processIdentifier);
    };
    desktop.deliveredUnfollowed = [] { CorrectionObserver::shared().dictationDeliveredUnfollowed(); };
    desktop.correctionDictationStarted = [] { CorrectionObserver::shared().dictationStarted(); };
    desktop.correctionDictationEnded = [] { CorrectionObserver::shared().dictationEnded(); };
    desktop.styleLearning = [] { return CorrectionHandOn::shared().styleLearning; };
    desktop.knowledgeLearning = [] { return CorrectionHandOn::shared().knowledgeLearning; };
    return desktop;
}
