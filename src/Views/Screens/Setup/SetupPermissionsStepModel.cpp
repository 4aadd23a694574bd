#include "Views/Screens/Setup/SetupPermissionsStepModel.h"

#include "Constants/AppSignals.h"
#include "Views/Screens/Setup/AppMoveOffer.h"

SetupPermissionsStepModel::SetupPermissionsStepModel(PermissionMonitor& monitor, AppMover& mover,
                                                     SystemSettingsLinks links, QObject* parent)
    : QObject(parent)
    , monitor_(monitor)
    , links_(std::move(links))
    , canOpenSoundSettings_(links_.canOpen(SystemSettingsLinks::Pane::sound))
    , moveOffer_(new AppMoveOffer(mover, this))
    , microphoneStatus_(monitor.microphoneStatus())
{
    connect(&monitor_, &PermissionMonitor::checked, this, &SetupPermissionsStepModel::read);
    subscription_ = monitor_.subscribe(checkInterval);
}

SetupPermissionsStepModel::~SetupPermissionsStepModel() = default;

bool SetupPermissionsStepModel::microphoneGranted() const
{
    return microphoneStatus_ == PermissionMonitor::MicrophoneStatus::authorized;
}

bool SetupPermissionsStepModel::showsMicrophoneAllow() const
{
    return !microphoneGranted() && canOpenSoundSettings_;
}

QString SetupPermissionsStepModel::note() const
{
    if (!microphoneGranted()) {
        return QStringLiteral(
            "Dictation needs the microphone. You can continue without it and allow it later under Settings, Privacy.");
    }
    if (grantedAfterClick_) {
        return QStringLiteral("Apps that were already open may need to be reopened before Tarvik can read them.");
    }
    return {};
}

void SetupPermissionsStepModel::allowMicrophone()
{
    // The desktop never asks for the microphone; its sound settings are where input is chosen
    // and unmuted.
    links_.open(SystemSettingsLinks::Pane::sound);
}

void SetupPermissionsStepModel::allowAccessibility()
{
    allowClicked_ = true;
    if (!accessibilityFailure_.isEmpty()) {
        accessibilityFailure_.clear();
        emit stateChanged();
    }
    monitor_.enableAccessibility(this, [this](bool tookIt) {
        if (!tookIt) {
            accessibilityFailure_ = QString::fromUtf8(PermissionMonitor::enableAccessibilityFailure);
            emit stateChanged();
        }
    });
}

void SetupPermissionsStepModel::read()
{
    const std::optional<bool> trusted = monitor_.accessibilityTrusted();
    const bool granted = accessibilityTrusted_ == false && trusted == true;
    const bool noteChanges = granted && allowClicked_ && !grantedAfterClick_;
    // Turned on after all, by another try or elsewhere.
    const bool failureGoes = trusted == true && !accessibilityFailure_.isEmpty();
    const bool changed = (trusted && trusted != accessibilityTrusted_)
        || monitor_.microphoneStatus() != microphoneStatus_ || noteChanges || failureGoes;
    if (failureGoes) {
        accessibilityFailure_.clear();
    }
    grantedAfterClick_ = grantedAfterClick_ || noteChanges;
    if (trusted) {
        accessibilityTrusted_ = trusted;
    }
    microphoneStatus_ = monitor_.microphoneStatus();
    if (changed) {
        emit stateChanged();
    }
    if (granted) {
        emit AppSignals::shared().accessibilityPermissionGranted();
    }
}
