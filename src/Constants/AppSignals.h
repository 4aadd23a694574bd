#pragma once

#include "Models/DictationTarget.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

// The app-wide notifications, one signal each, on one shared object. Subsystems add their
// signals here as they arrive. The dictation and settings signals are emitted on the main
// thread, so their receivers run there in emission order.
class AppSignals : public QObject {
    Q_OBJECT

public:
    static AppSignals& shared();

signals:
    // The recorder window controller began a dictation for this target; the pill starts
    // recording, with no target when none came.
    void recordingStartRequested(const std::optional<DictationTarget>& target);
    // The pill stops and hands the recording on; ignored while it is not recording.
    void recordingStopRequested();
    // The pill cancels and discards the recording.
    void recordingCancelRequested();
    // The dashboard's dictate button; a dictation starts unless a recording runs.
    void dashboardDictationRequested();
    // The dictation key switched the language: the stored language, none when unset.
    void recordingLanguageChanged(const std::optional<QString>& language);
    void recordingLanguageFeedbackEnded();
    // A commit whose rewrite fell back: the notice the pill shows as its status.
    void recordingRefinementFallback(const QString& message);
    void recordingRefinementFallbackEnded();
    void recorderIdleVisibilityChanged();
    void recorderPillPositionChanged();
    // The history entries just removed, never empty. Receivers on other threads get it queued.
    void historyItemsRemoved(const QSet<QUuid>& ids);
    // The accessibility switch was found turned on after it was off.
    void accessibilityPermissionGranted();
    // A service handing over to another copy of Tarvik asks the app's deferred quit, which lets
    // following finish and flushes every store before the loop stops.
    void quitRequested();
};
