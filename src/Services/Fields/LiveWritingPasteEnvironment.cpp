#include "Platform/X11/AppIdentity.h"
#include "Platform/X11/FrontApplication.h"
#include "Services/ClipboardService.h"
#include "Services/Fields/CompanionPastePermission.h"
#include "Services/Fields/WritingFields.h"
#include "Services/Fields/WritingPaste.h"
#include "Services/Input/SwallowedKeys.h"
#include "Services/Learning/InputActivity.h"

#include <QClipboard>
#include <QGuiApplication>

WritingPaste::Environment WritingPaste::Environment::live(bool forTerminal)
{
    return {
        .frontmost = [] { return FrontApplication::shared().processIdentifier(); },
        .focused = [](qint64 pid) { return WritingFields::focused(pid, true); },
        .revision =
            [] {
                const InputActivity* activity = InputActivity::shared();
                return activity ? activity->currentRevision() : 0;
            },
        .watchesInput =
            [] {
                const InputActivity* activity = InputActivity::shared();
                return activity && activity->isAvailable();
            },
        .focusIsCurrent = [](const WritingFocus& focus) { return focus.isCurrent(); },
        .mayPost =
            [](qint64 pid) {
                const CompanionPastePermission* permission = CompanionPastePermission::shared();
                if (!permission) {
                    return false;
                }
                const std::optional<QString> identity = AppIdentity::shared().identifier(pid);
                return identity && permission->mayPost(*identity);
            },
        .copy =
            [](const QString& text) {
                ClipboardService::shared().copy(text);
                return QGuiApplication::clipboard()->text(QClipboard::Clipboard) == text;
            },
        // The clipboard service picks Shift+Insert when the app in front is a terminal.
        .post = [forTerminal] { return ClipboardService::shared().paste(forTerminal); },
        .swallowedKeyHeld = [] { return SwallowedKeys::shared().isHeld(); },
    };
}
