#include "Views/Screens/Settings/GeneralSettingsTabModel.h"

#include "Constants/AppSignals.h"
#include "Controllers/MiniRecorderWindowController.h"
#include "Models/AppTheme.h"
#include "Models/AppVersion.h"
#include "Models/PillPosition.h"
#include "Models/TrayIconSetting.h"
#include "Services/Backup/PreferencesBackup.h"
#include "Services/UpdateService.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Settings/LicenseNotices.h"

#include <algorithm>

namespace {

QString alwaysShowPillKey()
{
    return QString::fromLatin1(MiniRecorderWindowController::alwaysShowIdlePillKey);
}

}

GeneralSettingsTabModel::GeneralSettingsTabModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
{
    if (services_.trayAvailable && !services_.trayAvailable()) {
        trayCaption_ = QStringLiteral("This desktop shows no tray icons. Open Tarvik from your applications menu.");
    }
    connect(&services_.defaults, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        // The pill follows its setting, from this tab or anywhere else, while the tab is open.
        if (key == alwaysShowPillKey()) {
            emit services_.appSignals.recorderIdleVisibilityChanged();
        }
        emit changed();
    });
    connect(&services_.backup, &PreferencesBackup::messageChanged, this,
            &GeneralSettingsTabModel::backupMessageChanged);
    connect(&services_.updates, &UpdateService::isCheckingForUpdatesChanged, this,
            &GeneralSettingsTabModel::isCheckingForUpdatesChanged);
}

QString GeneralSettingsTabModel::backupMessage() const
{
    return services_.backup.message();
}

QStringList GeneralSettingsTabModel::themes() const
{
    QStringList names;
    for (const AppTheme theme : allAppThemes) {
        names.append(toRaw(theme));
    }
    return names;
}

QString GeneralSettingsTabModel::theme() const
{
    return toRaw(currentAppTheme(services_.defaults));
}

void GeneralSettingsTabModel::chooseTheme(const QString& theme)
{
    if (const auto chosen = fromRaw<AppTheme>(theme)) {
        services_.defaults.setValue(QString::fromLatin1(appThemeKey), toRaw(*chosen));
    }
}

bool GeneralSettingsTabModel::showsTrayIcon() const
{
    return TrayIconSetting::isShown(services_.defaults);
}

void GeneralSettingsTabModel::setShowsTrayIcon(bool shows)
{
    TrayIconSetting::setShown(services_.defaults, shows);
}

bool GeneralSettingsTabModel::alwaysShowsPill() const
{
    return services_.defaults.boolValue(alwaysShowPillKey());
}

void GeneralSettingsTabModel::setAlwaysShowsPill(bool shows)
{
    services_.defaults.setValue(alwaysShowPillKey(), shows);
}

QString GeneralSettingsTabModel::pillCaption() const
{
    return alwaysShowsPill() ? QStringLiteral("The recorder stays on screen even when you are not dictating.")
                             : QStringLiteral("The recorder appears only while you are dictating.");
}

QStringList GeneralSettingsTabModel::pillPositions() const
{
    QStringList names;
    for (const PillPosition position : allPillPositions) {
        names.append(displayName(position));
    }
    return names;
}

int GeneralSettingsTabModel::pillPositionIndex() const
{
    const PillPosition stored = storedPillPosition(services_.defaults);
    return static_cast<int>(std::ranges::find(allPillPositions, stored) - allPillPositions.begin());
}

void GeneralSettingsTabModel::choosePillPosition(int index)
{
    if (index < 0 || index >= static_cast<int>(allPillPositions.size())) {
        return;
    }
    services_.defaults.setValue(QString::fromLatin1(pillPositionKey), toRaw(allPillPositions[index]));
    emit services_.appSignals.recorderPillPositionChanged();
}

QString GeneralSettingsTabModel::updatesSubtitle() const
{
    return QStringLiteral("Tarvik ") + AppVersion::currentVersion();
}

bool GeneralSettingsTabModel::checksAutomatically() const
{
    return UpdateService::isAutoUpdateEnabled(services_.defaults);
}

void GeneralSettingsTabModel::setChecksAutomatically(bool checks)
{
    UpdateService::setAutoUpdateEnabled(services_.defaults, checks);
}

bool GeneralSettingsTabModel::isCheckingForUpdates() const
{
    return services_.updates.isCheckingForUpdates();
}

void GeneralSettingsTabModel::checkForUpdates()
{
    // The service outlives the tab and ends the check on its own.
    services_.updates.checkForUpdates(false);
}

QString GeneralSettingsTabModel::termsAddress() const
{
    return services_.website.isEmpty() ? QString() : services_.website + QStringLiteral("/terms");
}

QString GeneralSettingsTabModel::privacyAddress() const
{
    return services_.website.isEmpty() ? QString() : services_.website + QStringLiteral("/privacy");
}

void GeneralSettingsTabModel::openSetupGuide()
{
    services_.navigator.showSetupGuide();
}

void GeneralSettingsTabModel::showNotices()
{
    notices_ = LicenseNotices::load(services_.noticesPath);
    showsNotices_ = true;
    emit noticesChanged();
}

void GeneralSettingsTabModel::closeNotices()
{
    showsNotices_ = false;
    emit noticesChanged();
}
