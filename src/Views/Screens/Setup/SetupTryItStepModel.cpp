#include "Views/Screens/Setup/SetupTryItStepModel.h"

#include "Services/HistoryService.h"
#include "Services/PermissionMonitor.h"
#include "Views/Screens/Setup/SetupGuideModel.h"
#include "Views/Screens/Setup/SetupKeyReference.h"

#include <algorithm>

QString SetupTryItStepModel::subtitle(const SetupKeyGuide& keys)
{
    const QString key = displayName(keys.key);
    return keys.holdsToRecord ? QStringLiteral("Click in the box, hold %1, say a sentence, and let go. The finished "
                                               "text appears where the cursor is.")
                                    .arg(key)
                              : QStringLiteral("Click in the box, press %1, say a sentence, and press it again. The "
                                               "finished text appears where the cursor is.")
                                    .arg(key);
}

SetupTryItStepModel::Status SetupTryItStepModel::status(const Readiness& readiness)
{
    if (readiness.hasDictated) {
        return {QStringLiteral("That worked. Tarvik heard you and put the text in place."),
                QStringLiteral("checkmark.circle.fill")};
    }
    if (!readiness.microphoneAuthorized) {
        return {QStringLiteral("Dictation needs the microphone. Allow it in the Permissions step first."),
                QStringLiteral("mic.slash")};
    }
    // A chosen model counts as ready, even one whose download still runs.
    if (readiness.modelSelected) {
        return {QStringLiteral("Waiting for your first dictation."), QStringLiteral("ellipsis")};
    }
    if (readiness.anyDownloadRunning) {
        return {QStringLiteral("The speech model is still downloading. You can try this once it finishes."),
                QStringLiteral("waveform")};
    }
    return {QStringLiteral("Choose a speech model in the Languages step first."), QStringLiteral("waveform")};
}

bool SetupTryItStepModel::hasNewEntry(const QSet<QUuid>& atStart, const std::vector<HistoryItem>& items)
{
    return std::ranges::any_of(items, [&](const HistoryItem& item) { return !atStart.contains(item.id); });
}

SetupTryItStepModel::SetupTryItStepModel(SetupGuideModel& guide, HistoryService& history,
                                         PermissionMonitor& permissions, std::function<bool()> isAnyDownloadRunning,
                                         QObject* parent)
    : QObject(parent)
    , guide_(guide)
    , history_(history)
    , permissions_(permissions)
    , isAnyDownloadRunning_(std::move(isAnyDownloadRunning))
{
    for (const HistoryItem& item : history_.items()) {
        atStart_.insert(item.id);
    }
    for (const auto change : {&SetupGuideModel::settingsChanged, &SetupGuideModel::languagesChanged,
                              &SetupGuideModel::selectedModelChanged}) {
        connect(&guide_, change, this, &SetupTryItStepModel::changed);
    }
    connect(&history_, &HistoryService::itemsChanged, this, &SetupTryItStepModel::changed);
    connect(&permissions_, &PermissionMonitor::microphoneStatusChanged, this, &SetupTryItStepModel::changed);
    // The monitor knows nothing of the microphone before its first check, and this step can be
    // the first page a revisit shows.
    permissions_.check();
}

QString SetupTryItStepModel::subtitle() const
{
    return subtitle(guide_.keyGuide());
}

bool SetupTryItStepModel::hasDictated() const
{
    return hasNewEntry(atStart_, history_.items());
}

QVariantList SetupTryItStepModel::reference() const
{
    return SetupKeyReference::sections(guide_.keyGuide());
}

SetupTryItStepModel::Status SetupTryItStepModel::current() const
{
    return status({hasDictated(), permissions_.microphoneStatus() == PermissionMonitor::MicrophoneStatus::authorized,
                   !guide_.selectedModel().isEmpty(), isAnyDownloadRunning_()});
}
