import QtQuick
import Tarvik

// The Privacy tab: the permissions, what Tarvik may use, the history's retention, the text near
// the cursor with the apps never read, apps built on web pages and text on screen, and the two
// questions asked before text goes further.
SettingsTabContent {
    id: tab

    required property PrivacySettingsTabModel viewModel

    // The permissions are read only while the tab can be seen: not while the window is hidden to
    // the tray.
    Binding {
        target: tab.viewModel
        property: "isShown"
        value: tab.visible && tab.Window.window !== null && tab.Window.window.visible
    }

    PrivacyPermissionsSection {
        objectName: "permissionsSection"
        viewModel: tab.viewModel
    }
    PrivacyUsesSection {
        objectName: "usesSection"
        viewModel: tab.viewModel
    }
    HistoryRetentionSection {
        objectName: "retentionSection"
        viewModel: tab.viewModel.retention
    }
    PrivacyNearbyTextSection {
        objectName: "nearbyTextSection"
        viewModel: tab.viewModel
    }
    SettingsSection {
        objectName: "webAppsSection"
        SettingsSectionHeader {
            icon: "macwindow"
            title: "Apps built on web pages"
            subtitle: "Such as Microsoft Teams, Microsoft 365 Copilot, and Slack"
        }
        SettingsSwitchRow {
            objectName: "webAppsRow"
            title: "Read text in these apps"
            detail: "These apps share their text only when an app asks. Without this, Tarvik cannot read or learn from what you write in them. Asking can make them use more energy and can slow some window managers."
            switchLabel: "Read text in apps built on web pages"
            isOn: tab.viewModel.readsWebAppText
            onToggled: on => tab.viewModel.readsWebAppText = on
        }
    }
    PrivacyScreenTextSection {
        objectName: "screenTextSection"
        viewModel: tab.viewModel
    }

    ConsentAlert {
        objectName: "cloudConfirmation"
        shown: tab.viewModel.showsCloudConfirmation
        title: tab.viewModel.cloudConfirmationTitle
        message: tab.viewModel.cloudConfirmationMessage
        declineText: "Keep on this computer"
        onAllowed: tab.viewModel.allowCloudContext()
        onDeclined: tab.viewModel.keepCloudContextLocal()
    }
    ConsentAlert {
        objectName: "draftsConfirmation"
        shown: tab.viewModel.showsDraftsConfirmation
        title: "Use text on screen for drafts?"
        message: "When you ask for a draft in an editor that hides its text, Tarvik reads the text visible in it. The picture stays on this computer and is not saved, and the text goes to your writing model. Tab pastes at the cursor, replacing any selection, and Tarvik cannot check that it arrived. Suggestions as you type, rewriting a selection, and learning stay off there."
        allowText: "Allow drafts"
        declineText: "Keep context only"
        onAllowed: tab.viewModel.allowDrafts()
        onDeclined: tab.viewModel.keepContextOnly()
    }
}
