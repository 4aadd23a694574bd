#pragma once

#include "Platform/Desktop/SystemSettingsLinks.h"
#include "Services/PermissionMonitor.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class AppMover;
class AppMoveOffer;

// The setup guide's permissions step while it is shown: the microphone and accessibility as the
// permission monitor reads them twice a second, what "Allow" does for each, and the note under
// them. The step's first reading of accessibility is its baseline: only a later change from not
// trusted to trusted announces the grant (accessibilityPermissionGranted), on which the app
// brings its window back to the front. Main thread only.
class SetupPermissionsStepModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the guide for its permissions page.")
    Q_PROPERTY(AppMoveOffer* moveOffer READ moveOffer CONSTANT)
    Q_PROPERTY(bool microphoneGranted READ microphoneGranted NOTIFY stateChanged)
    // "Allow" for the microphone opens the desktop's sound settings; hidden where none is installed.
    Q_PROPERTY(bool showsMicrophoneAllow READ showsMicrophoneAllow NOTIFY stateChanged)
    Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted NOTIFY stateChanged)
    // Why "Allow" did not turn accessibility on; empty unless the last try failed.
    Q_PROPERTY(QString accessibilityFailure READ accessibilityFailure NOTIFY stateChanged)
    // Empty for no note.
    Q_PROPERTY(QString note READ note NOTIFY stateChanged)

public:
    static constexpr double checkInterval = 0.5;

    SetupPermissionsStepModel(PermissionMonitor& monitor, AppMover& mover, SystemSettingsLinks links,
                              QObject* parent = nullptr);
    ~SetupPermissionsStepModel() override;

    AppMoveOffer* moveOffer() const { return moveOffer_; }
    bool microphoneGranted() const;
    bool showsMicrophoneAllow() const;
    bool accessibilityGranted() const { return accessibilityTrusted_ == true; }
    QString accessibilityFailure() const { return accessibilityFailure_; }
    QString note() const;

    Q_INVOKABLE void allowMicrophone();
    Q_INVOKABLE void allowAccessibility();

signals:
    void stateChanged();

private:
    void read();

    PermissionMonitor& monitor_;
    SystemSettingsLinks links_;
    bool canOpenSoundSettings_;
    AppMoveOffer* moveOffer_;
    PermissionMonitor::MicrophoneStatus microphoneStatus_;
    // None until the step's first reading.
    std::optional<bool> accessibilityTrusted_;
    QString accessibilityFailure_;
    bool allowClicked_ = false;
    bool grantedAfterClick_ = false;
    std::unique_ptr<PermissionMonitor::Subscription> subscription_;
};
