import QtQuick
import QtQuick.Layouts
import Tarvik

// The offer to move Tarvik into a lasting folder before any permission is given: where it runs
// from, the button that moves it, and why the last move failed. The caller shows it only while
// the offer holds.
Rectangle {
    id: card

    required property AppMoveOffer offer

    implicitWidth: content.implicitWidth + 32
    implicitHeight: content.implicitHeight + 32
    radius: 12
    color: Theme.colors.bgCard
    border.width: 1
    border.color: Theme.colors.borderActive

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            Item {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 20
                implicitHeight: 20
                SymbolIcon {
                    anchors.centerIn: parent
                    size: 16
                    symbol: "folder"
                    color: Theme.colors.brandAccent
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: "Move Tarvik to the .local/opt folder first"
                    textFormat: Text.PlainText
                    font: Theme.typography.labelLarge
                    color: Theme.colors.textPrimary
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "moveDetail"
                    Layout.fillWidth: true
                    text: card.offer.detail
                    textFormat: Text.PlainText
                    font: Theme.typography.bodySmall
                    color: Theme.colors.textSecondary
                    wrapMode: Text.Wrap
                }
            }
            TVButtonPrimary {
                objectName: "moveButton"
                Layout.alignment: Qt.AlignTop
                text: "Move and reopen"
                busy: card.offer.isMoving
                enabled: !card.offer.isMoving
                opacity: enabled ? 1 : 0.5
                onClicked: card.offer.move()
            }
        }
        RowLayout {
            objectName: "moveProblem"
            Layout.fillWidth: true
            visible: card.offer.problem !== ""
            spacing: 6
            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 1
                size: 14
                symbol: "exclamationmark.triangle"
                color: Theme.colors.accentError
            }
            Text {
                objectName: "moveProblemText"
                Layout.fillWidth: true
                text: card.offer.problem
                textFormat: Text.PlainText
                font: Theme.typography.bodySmall
                color: Theme.colors.accentError
                wrapMode: Text.Wrap
            }
        }
    }
}
