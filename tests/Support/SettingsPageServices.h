#pragma once

#include "Constants/AppSignals.h"
#include "Platform/Desktop/DesktopApps.h"
#include "Services/AudioRecordingService.h"
#include "Services/Backup/PreferencesBackup.h"
#include "Services/FakeAudioCaptureBackend.h"
#include "Services/UpdateService.h"
#include "Views/Screens/Settings/LicenseNotices.h"
#include "Views/Screens/Settings/SettingsViewModel.h"

#include <QDir>
#include <QFile>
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
        , appsFolder(QDir(folder).filePath(QStringLiteral("apps")))
    {
    }

    // An installed app the Privacy tab may offer to leave out.
    void install(const QString& id, const QString& name) const
    {
        QDir().mkpath(appsFolder + QStringLiteral("/applications"));
        QFile entry(QStringLiteral("%1/applications/%2.desktop").arg(appsFolder, id));
        if (entry.open(QIODevice::WriteOnly)) {
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n").arg(name).toUtf8());
        }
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
            .installedApps = &installedApps,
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
    QString appsFolder;
    DesktopApps installedApps {[this] { return QStringList {appsFolder}; }};
};
