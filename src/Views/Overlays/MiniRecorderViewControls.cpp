#include "Models/AIModel.h"
#include "Models/HotkeyOption.h"
#include "Services/AudioRecordingService.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Overlays/MiniRecorderView.h"

#include <QPointer>
#include <algorithm>
#include <exception>

namespace {

constexpr int holdMode = 0;
constexpr int toggleMode = 1;

}

RecorderChip MiniRecorderView::modeChip() const
{
    if (recordingMode() == holdMode) {
        return {QStringLiteral("hand.tap.fill"), QStringLiteral("Hold"), QStringLiteral("Recording mode")};
    }
    return {QStringLiteral("repeat.1"), QStringLiteral("Toggle"), QStringLiteral("Recording mode")};
}

QList<RecorderMenuItem> MiniRecorderView::modeMenu() const
{
    using Command = RecorderMenuItem::Command;
    const int mode = recordingMode();
    return {
        RecorderMenuItem::action(QStringLiteral("Hold to talk"), Command::setRecordingMode, QString::number(holdMode),
                                 mode == holdMode),
        RecorderMenuItem::action(QStringLiteral("Toggle on / off"), Command::setRecordingMode,
                                 QString::number(toggleMode), mode == toggleMode),
    };
}

QString MiniRecorderView::currentInputDeviceName() const
{
    const auto& selected = audioRecorder_.selectedDeviceId();
    const auto& devices = audioRecorder_.availableDevices();
    const auto device = std::find_if(devices.cbegin(), devices.cend(),
                                     [&](const AudioInputDevice& candidate) { return selected == candidate.uniqueID; });
    return device != devices.cend() ? device->localizedName : QStringLiteral("No input selected");
}

QString MiniRecorderView::shortDeviceName() const
{
    const QString name = currentInputDeviceName();
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? name : words.first();
}

QString MiniRecorderView::inputDeviceHelpText() const
{
    return QStringLiteral("Microphone: ") + currentInputDeviceName();
}

RecorderChip MiniRecorderView::micChip() const
{
    return {QStringLiteral("mic.fill"), shortDeviceName(), inputDeviceHelpText()};
}

QList<RecorderMenuItem> MiniRecorderView::micMenu() const
{
    using Command = RecorderMenuItem::Command;
    QList<RecorderMenuItem> menu;
    const auto& selected = audioRecorder_.selectedDeviceId();
    for (const AudioInputDevice& device : audioRecorder_.availableDevices()) {
        menu.append(RecorderMenuItem::action(device.localizedName, Command::selectAudioDevice, device.uniqueID,
                                             selected == device.uniqueID));
    }
    if (menu.isEmpty()) {
        menu.append(RecorderMenuItem::disabled(QStringLiteral("No input devices found")));
    }
    menu.append(RecorderMenuItem::divider());
    menu.append(RecorderMenuItem::action(QStringLiteral("Refresh inputs"), Command::refreshAudioDevices));
    return menu;
}

QCoro::Task<> MiniRecorderView::selectAudioDevice(QString uniqueId)
{
    if (audioRecorder_.selectedDeviceId() == uniqueId) {
        co_return;
    }
    const bool wasRecording = isListening_;
    if (wasRecording) {
        setIsListening(false);
        setIsProcessing(true);
        setStatusMessage(QStringLiteral("Switching input..."));
        const QPointer<MiniRecorderView> self(this);
        // The audio so far was meant for the old input; it is dropped, not transcribed.
        co_await audioRecorder_.stopRecording(true);
        if (!self) {
            co_return;
        }
    }
    audioRecorder_.setSelectedDeviceId(uniqueId);
    if (wasRecording) {
        audioRecorder_.startRecording();
        setIsProcessing(false);
        setIsListening(true);
    }
}

QList<RecorderMenuItem> MiniRecorderView::modelSelectionMenu() const
{
    QList<RecorderMenuItem> menu;
    const QString selected = selectedModel();
    for (const AIModel& model : AIModel::catalogModels(defaults_)) {
        menu.append(RecorderMenuItem::action(model.name, RecorderMenuItem::Command::selectModel, model.variant,
                                             model.variant == selected));
    }
    return menu;
}

QCoro::Task<> MiniRecorderView::selectModel(QString variant)
{
    if (variant == selectedModel()) {
        co_return;
    }
    defaults_.setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey), variant);
    co_await preloadModel(std::move(variant));
}

QCoro::Task<> MiniRecorderView::preloadModel(QString variant)
{
    // Later choices cancel nothing: each load clears the warming flag when it ends, whichever
    // ends first.
    const QPointer<MiniRecorderView> self(this);
    setIsWarmingUp(true);
    try {
        co_await transcriptionManager_.loadModel(variant);
        AppLogger::debug(QStringLiteral("Model pre-loaded after switch: ") + variant, AppLogger::transcription());
    } catch (const std::exception& error) {
        AppLogger::debug(QStringLiteral("Model pre-load failed: ") + QString::fromUtf8(error.what()),
                         AppLogger::transcription());
    }
    if (self) {
        setIsWarmingUp(false);
    }
}

void MiniRecorderView::trigger(const RecorderMenuItem& item)
{
    using Command = RecorderMenuItem::Command;
    if (!item.enabled) {
        return;
    }
    switch (item.command) {
    case Command::none: return;
    case Command::setLanguage: setLanguage(item.value); return;
    case Command::clearRecentLanguages: setRecentLanguagesString(QString()); return;
    case Command::setRecordingMode:
        defaults_.setValue(QString::fromLatin1(HotkeySettings::recordingModeKey), item.value.toInt());
        return;
    case Command::selectAudioDevice: selectAudioDevice(item.value); return;
    case Command::refreshAudioDevices: audioRecorder_.fetchAvailableDevices(); return;
    case Command::selectModel: selectModel(item.value); return;
    }
}
