#pragma once

#include "Constants/AppSignals.h"
#include "Services/AudioRecordingService.h"
#include "Services/Backup/PreferencesBackup.h"
#include "Services/FakeAudioCaptureBackend.h"
#include "Services/UpdateService.h"
#include "Views/Screens/Settings/LicenseNotices.h"
#include "Views/Screens/Settings/SettingsViewModel.h"

#include <QDir>
#include <memory>

// The services of the Settings page's first three tabs, of their own in `folder`: a fake
// microphone, an update service whose address is `website` (none: never checks), a recovery copy
// that is not started, and app signals nobody else hears. collaborators() adds the stores and
// services the test or the gallery already has.
struct SettingsPageServices {
    SettingsPageServices(DefaultsStore& defaults, const QString& folder, std::optional<QUrl> website = std::nullopt)
        : microphone(new FakeAudioCaptureBackend)
        , recorder(std::unique_ptr<FakeAudioCaptureBackend>(microphone), defaults, folder)
        , updates(defaults, optionsFor(std::move(website)))
        , backup(defaults, QDir(folder).filePath(QStringLiteral("preferences.json")))
    {
    }

    static UpdateServiceOptions optionsFor(std::optional<QUrl> website)
    {
        UpdateServiceOptions options;
        options.website = std::move(website);
        return options;
    }

    SettingsViewModel::Collaborators collaborators(RewritingSettingsModel& settings, DefaultsStore& defaults,
                                                   HistoryService& history, PermissionMonitor& permissions,
                                                   AppNavigator& navigator)
    {
        return {
            .settings = settings,
            .defaults = defaults,
            .history = history,
            .permissions = permissions,
            .navigator = navigator,
            .appSignals = appSignals,
            .updates = updates,
            .backup = backup,
            .recorder = recorder,
            .withdrawWebAppRequests = [this] { ++webAppWithdrawals; },
            .screenCapturePermitted = [] { return true; },
            .openSoundSettings = [] {},
            .supportsAutomaticUpdates = supportsAutomaticUpdates,
            .website = QString(),
            .trayAvailable = [this] { return trayAvailable; },
            .noticesPath = noticesPath,
        };
    }

    FakeAudioCaptureBackend* microphone; // owned by the recorder
    AudioRecordingService recorder;
    UpdateService updates;
    PreferencesBackup backup;
    AppSignals appSignals;
    bool supportsAutomaticUpdates = false;
    bool trayAvailable = true;
    QString noticesPath = QString::fromLatin1(LicenseNotices::resourcePath);
    int webAppWithdrawals = 0;
};
