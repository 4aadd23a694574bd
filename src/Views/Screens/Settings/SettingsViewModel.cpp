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
    privacyTab_.reset(tab == SettingsTab::privacy ? new PrivacySettingsTabModel(services_) : nullptr);
}
