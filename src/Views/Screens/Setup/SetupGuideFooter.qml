import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvik

// The buttons that move through the guide, as the guide's footer says: Close (revisit), Back,
// and the primary action, with "Set up writing help later" where the dictation part ends.
Item {
    id: footer

    required property SetupGuideModel guide
    readonly property var shown: guide.footer

    signal closeClicked()

    implicitHeight: buttons.implicitHeight + 32

    RowLayout {
        id: buttons
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        spacing: 12

        TVButtonGhost {
            objectName: "setupClose"
            visible: footer.shown.showsClose
            text: "Close"
            onClicked: footer.closeClicked()
        }
        Item {
            Layout.fillWidth: true
        }
        TVButtonSecondary {
            objectName: "setupBack"
            visible: footer.shown.showsBack
            text: "Back"
            onClicked: footer.guide.back()
        }
        TVButtonSecondary {
            objectName: "setupLater"
            visible: footer.shown.laterTitle !== ""
            text: footer.shown.laterTitle
            onClicked: footer.guide.finishLater()
        }
        // Hovered while its button is disabled, it still tells why.
        Item {
            objectName: "setupPrimaryArea"
            implicitWidth: primary.implicitWidth
            implicitHeight: primary.implicitHeight
            TVToolTip {
                visible: primaryHover.hovered && footer.shown.primaryTooltip !== ""
                text: footer.shown.primaryTooltip
            }

            HoverHandler {
                id: primaryHover
            }
            TVButtonPrimary {
                id: primary
                objectName: "setupPrimary"
                anchors.fill: parent
                enabled: footer.shown.primaryEnabled
                opacity: enabled ? 1 : 0.5
                text: footer.shown.primaryTitle
                onClicked: footer.guide.runPrimary()
            }
        }
    }
}
