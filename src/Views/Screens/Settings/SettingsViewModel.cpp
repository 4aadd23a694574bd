#include "Views/Screens/Settings/SettingsViewModel.h"

#include "Views/AppNavigator.h"

SettingsViewModel::SettingsViewModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
    , shown_(services_.navigator.settingsTab())
{
    show(shown_);
    // The navigator announces a repeated choice too; only a change of tab makes a new one.
    connect(&services_.navigator, &AppNavigator::settingsTabChanged, this, [this] {
        if (services_.navigator.settingsTab() != shown_) {
            show(services_.navigator.settingsTab());
            emit tabChanged();
        }
    });
}

SettingsViewModel::~SettingsViewModel() = default;

void SettingsViewModel::selectTab(const QString& tab)
{
    services_.navigator.setSettingsTabRaw(tab);
}

void SettingsViewModel::show(SettingsTab tab)
{
    shown_ = tab;
    // The tab left goes first: the one coming reads the settings as it leaves them.
    generalTab_.reset();
    shortcutsTab_.reset();
    languageTab_.reset();
    privacyTab_.reset();
    switch (tab) {
    case SettingsTab::general:
        generalTab_.reset(new GeneralSettingsTabModel({
            .defaults = services_.defaults,
            .navigator = services_.navigator,
            .appSignals = services_.appSignals,
            .updates = services_.updates,
            .backup = services_.backup,
            .supportsAutomaticUpdates = services_.supportsAutomaticUpdates,
            .website = services_.website,
            .trayAvailable = services_.trayAvailable,
            .noticesPath = services_.noticesPath,
        }));
        break;
    case SettingsTab::shortcuts:
        shortcutsTab_.reset(new ShortcutsSettingsTabModel(services_.settings, services_.defaults));
        break;
    case SettingsTab::language:
        languageTab_.reset(new LanguageSettingsTabModel(services_.defaults, services_.recorder));
        break;
    case SettingsTab::privacy:
        privacyTab_.reset(new PrivacySettingsTabModel({
            .settings = services_.settings,
            .defaults = services_.defaults,
            .history = services_.history,
            .permissions = services_.permissions,
            .navigator = services_.navigator,
            .withdrawWebAppRequests = services_.withdrawWebAppRequests,
            .screenCapturePermitted = services_.screenCapturePermitted,
            .openSoundSettings = services_.openSoundSettings,
            .installedApps = services_.installedApps,
        }));
        break;
    }
}
