import QtQuick
import QtQuick.Layouts
import Tarvik

// The permissions step: the microphone and the desktop's accessibility support, each with
// "Allow" until granted, watched while the page is shown. The guide moves on whatever they are.
SetupPage {
    id: page

    required property SetupPermissionsStepModel viewModel

    title: "Let Tarvik hear you and type for you"
    subtitle: "Tarvik comes back here by itself when you have allowed them."

    Item {
        width: parent.width
        height: moveCard.implicitHeight + 16
        visible: page.viewModel.moveOffer.offersMove
        MoveToApplicationsCard {
            id: moveCard
            objectName: "moveCard"
            width: parent.width
            offer: page.viewModel.moveOffer
        }
    }
    Column {
        width: parent.width
        spacing: 12

        SetupPermissionRow {
            objectName: "microphoneRow"
            width: parent.width
            icon: "mic.fill"
            title: "Microphone"
            description: "Listens only while you dictate."
            isGranted: page.viewModel.microphoneGranted
            showsAllow: page.viewModel.showsMicrophoneAllow
            onAllowClicked: page.viewModel.allowMicrophone()
        }
        SetupPermissionRow {
            objectName: "accessibilityRow"
            width: parent.width
            icon: "hand.raised.fill"
            title: "Accessibility"
            description: "Puts text where your cursor is and reads the field you write in."
            isGranted: page.viewModel.accessibilityGranted
            failure: page.viewModel.accessibilityFailure
            onAllowClicked: page.viewModel.allowAccessibility()
        }
    }
    Item {
        width: 1
        height: 16
    }
    SetupNote {
        objectName: "permissionsNote"
        width: parent.width
        visible: text !== ""
        text: page.viewModel.note
    }
}
