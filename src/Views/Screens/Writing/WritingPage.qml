import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvik

// The Writing page: the status of the writing companion with the steps still missing, then its
// settings cards, and the two consent alerts they open.
Item {
    id: page

    required property WritingViewModel viewModel

    // Accessibility is read only while the page can be seen: not while the window is hidden to
    // the tray.
    Binding {
        target: page.viewModel
        property: "isShown"
        value: page.visible && page.Window.window !== null && page.Window.window.visible
    }

    Flickable {
        id: scroll
        objectName: "scroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: title.implicitHeight + 40 + column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: TVScrollBar {
            policy: T.ScrollBar.AlwaysOn
        }

        Text {
            id: title
            x: 24
            y: 24
            text: "Writing"
            textFormat: Text.PlainText
            font: Theme.typography.displayLarge
            color: Theme.colors.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        ColumnLayout {
            id: column
            x: 24
            y: title.y + title.implicitHeight + 16
            width: scroll.width - 48
            spacing: 16

            WritingStatusCard {
                objectName: "statusCard"
                viewModel: page.viewModel
            }
            WritingLearningSection {
                objectName: "learningSection"
                viewModel: page.viewModel
            }
            WritingSuggestionSection {
                objectName: "suggestionSection"
                viewModel: page.viewModel
            }
            WritingModelSection {
                objectName: "modelSection"
                viewModel: page.viewModel
            }
            WritingExclusionSection {
                objectName: "exclusionSection"
                viewModel: page.viewModel
            }
        }
    }

    ConsentAlert {
        objectName: "consentAlert"
        shown: page.viewModel.showsConsent
        title: page.viewModel.consentTitle
        message: page.viewModel.consentMessage
        onAllowed: page.viewModel.allowConsent()
        onDeclined: page.viewModel.declineConsent()
    }
    ConsentAlert {
        objectName: "lookupConsentAlert"
        shown: page.viewModel.showsLookupConsent
        title: page.viewModel.lookupConsentTitle
        message: page.viewModel.lookupConsentMessage
        onAllowed: page.viewModel.allowLookups()
        onDeclined: page.viewModel.declineLookups()
    }
}
