#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/FocusedTextField.h"
#include "Platform/X11/ActiveWindowWatcher.h"
#include "Platform/X11/AppIdentity.h"
#include "Platform/X11/FrontApplication.h"
#include "Services/Fields/FocusedWritingContextService.h"
#include "Services/Fields/ScreenDraftReader.h"
#include "Services/Fields/ScreenText.h"
#include "Services/Fields/VisualWritingConsent.h"
#include "Services/Fields/VisualWritingReader.h"
#include "Services/Fields/WritingFields.h"
#include "Services/Learning/InputActivity.h"
#include "Services/Observation/WritingObserver.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/MainThread.h"

#include <QCoreApplication>

namespace {

const FocusedTextField* accessibleField(const WritingField& field)
{
    return dynamic_cast<const FocusedTextField*>(&field);
}

// The frame of the app's active window, as its accessible frame reports it.
std::optional<QRectF> activeFrame(qint64 processIdentifier)
{
    AtSpiClient& client = AtSpiClient::shared();
    const std::optional<AtSpiObject> application = client.application(processIdentifier);
    const std::optional<AtSpiObject> window = application ? client.activeWindow(*application) : std::nullopt;
    return window ? client.extents(*window) : std::nullopt;
}

}

WritingObserver::Environment WritingObserver::Environment::standard()
{
    return standard(ScreenText::shared());
}

WritingObserver::Environment WritingObserver::Environment::standard(ScreenText& screenText)
{
    // Made here, on the thread that makes the observer, rather than first used on the observer's
    // queue: the watcher reads its events on the event loop of the thread it was made on.
    ActiveWindowWatcher& activations = ActiveWindowWatcher::shared();
    WritingObservation::Desktop desktop {
        .isTrusted = [] { return AccessibilityStatus::isTrusted(); },
        .ownProcess = QCoreApplication::applicationPid(),
        .frontApp = []() -> std::optional<WritingObservation::App> {
            const std::optional<FrontApplication::App> front = FrontApplication::shared().current();
            if (!front) {
                return std::nullopt;
            }
            return WritingObservation::App {front->processIdentifier, front->bundleIdentifier,
                                            AppIdentity::shared().name(front->processIdentifier)};
        },
        .focused = [](qint64 process, bool fresh) { return WritingFields::focused(process, fresh); },
        .windowFrame = activeFrame,
        .fieldFrame = [](const WritingField& field) -> std::optional<QRectF> {
            const FocusedTextField* accessible = accessibleField(field);
            return accessible ? accessible->frame() : std::nullopt;
        },
        .role = [](const WritingField& field) -> std::optional<QString> {
            const FocusedTextField* accessible = accessibleField(field);
            return accessible ? accessible->role() : std::nullopt;
        },
        .fillNearby = [&screenText](qint64 process, const QString& nearby, const std::optional<QRectF>& field,
                                    bool fresh) { return screenText.fillingIn(nearby, process, field, fresh); },
        .paneExcerpt = [](const WritingField& field, qsizetype cursor,
                          std::optional<qsizetype> count) -> std::optional<TextGrid::Excerpt> {
            const std::optional<AtSpiObject> element = field.accessibilityElement();
            return element ? FocusedWritingContextService::shared().paneExcerpt(*element, cursor, count) : std::nullopt;
        },
        .now = [] { return QDateTime::currentDateTimeUtc(); },
        .watchesInput =
            [] {
                const InputActivity* activity = InputActivity::shared();
                return activity && activity->isAvailable();
            },
        .inputRevision =
            [] {
                const InputActivity* activity = InputActivity::shared();
                return activity ? activity->currentRevision() : quint64(0);
            },
        .focusEvidence = [](const WritingField& field, qint64 process) -> std::optional<WritingFocus> {
            if (const FocusedTextField* accessible = accessibleField(field)) {
                return accessible->focusEvidence(process);
            }
            if (const auto focused = FocusedTextField::focused(process)) {
                return focused->focusEvidence(process);
            }
            return std::nullopt;
        },
        .appIdentity = [](qint64 process) { return AppIdentity::shared().identifier(process); },
        .screenDrafts = &ScreenDraftReader::shared(),
        .readsScreenText = [&screenText] { return screenText.isEnabled(); },
        .mayCaptureScreen = [&screenText] { return screenText.isPermitted(); },
        .screenDraftConsent = [] { return VisualWritingConsent::isGranted(AppEnvironment::defaults()); },
    };
    return Environment {
        .desktop = std::move(desktop),
        .watchActivations =
            [&activations](std::function<void()> handler) {
                return QObject::connect(&activations, &ActiveWindowWatcher::activeWindowChanged, std::move(handler));
            },
        .watchInput =
            [] {
                MainThread::post([] {
                    if (InputActivity* input = InputActivity::shared()) {
                        input->start(nullptr);
                    }
                });
            },
        .forgetScreen = [] { VisualWritingReader::shared().forget(); },
        .defaults = &AppEnvironment::defaults(),
        .pasting =
            [](InterfaceSurface surface) {
                return WritingPaste::Environment::live(surface == InterfaceSurface::terminal);
            },
    };
}
