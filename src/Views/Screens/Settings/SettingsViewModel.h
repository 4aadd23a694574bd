#pragma once

#include "Utilities/DeleteLater.h"
#include "Views/Screens/Settings/GeneralSettingsTabModel.h"
#include "Views/Screens/Settings/LanguageSettingsTabModel.h"
#include "Views/Screens/Settings/PrivacySettingsTabModel.h"
#include "Views/Screens/Settings/SettingsTab.h"
#include "Views/Screens/Settings/ShortcutsSettingsTabModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class AppSignals;
class AudioRecordingService;
class DesktopApps;
class PreferencesBackup;
class UpdateService;

// The Settings page: its tab strip over the navigator's Settings tab, and the view model of the
// tab shown. A tab's view model is made anew each time the user comes to the tab and let go of
// when they leave it, so what it keeps for itself starts afresh. Main thread only.
class SettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the Settings page's view model.")
    // The shown tab's raw value.
    Q_PROPERTY(QString tab READ tab NOTIFY tabChanged)
    // Each set only while its tab is shown.
    Q_PROPERTY(GeneralSettingsTabModel* generalTab READ generalTab NOTIFY tabChanged)
    Q_PROPERTY(ShortcutsSettingsTabModel* shortcutsTab READ shortcutsTab NOTIFY tabChanged)
    Q_PROPERTY(LanguageSettingsTabModel* languageTab READ languageTab NOTIFY tabChanged)
    Q_PROPERTY(PrivacySettingsTabModel* privacyTab READ privacyTab NOTIFY tabChanged)

public:
    // What the tabs are made over.
    struct Collaborators {
        RewritingSettingsModel& settings;
        DefaultsStore& defaults;
        HistoryService& history;
        PermissionMonitor& permissions;
        AppNavigator& navigator;
        AppSignals& appSignals;
        UpdateService& updates;
        PreferencesBackup& backup;
        AudioRecordingService& recorder;
        // As the Privacy tab's.
        std::function<void()> withdrawWebAppRequests;
        std::function<bool()> screenCapturePermitted;
        std::function<void()> openSoundSettings;
        DesktopApps* installedApps = nullptr;
        // As the General tab's.
        bool supportsAutomaticUpdates = false;
        QString website;
        std::function<bool()> trayAvailable;
        QString noticesPath;
    };

    explicit SettingsViewModel(Collaborators collaborators, QObject* parent = nullptr);
    ~SettingsViewModel() override;

    QString tab() const { return toRaw(shown_); }
    GeneralSettingsTabModel* generalTab() const { return generalTab_.get(); }
    ShortcutsSettingsTabModel* shortcutsTab() const { return shortcutsTab_.get(); }
    LanguageSettingsTabModel* languageTab() const { return languageTab_.get(); }
    PrivacySettingsTabModel* privacyTab() const { return privacyTab_.get(); }

    // The tab of that raw value; any other text changes nothing.
    Q_INVOKABLE void selectTab(const QString& tab);

signals:
    void tabChanged();

private:
    void show(SettingsTab tab);

    Collaborators services_;
    SettingsTab shown_;
    // Let go of while the tab's view may still be reading them.
    std::unique_ptr<GeneralSettingsTabModel, DeleteLater> generalTab_;
    std::unique_ptr<ShortcutsSettingsTabModel, DeleteLater> shortcutsTab_;
    std::unique_ptr<LanguageSettingsTabModel, DeleteLater> languageTab_;
    std::unique_ptr<PrivacySettingsTabModel, DeleteLater> privacyTab_;
};
