import QtQuick
import QtQuick.Layouts
import Tarvik

// The first page of a first run: what Tarvik does, three promises, and, while Tarvik runs from
// a place it should not stay in, the offer to move it. The footer moves on.
SetupPage {
    id: page

    required property AppMoveOffer moveOffer

    title: "Speak, draft, and write as yourself"
    subtitle: "Tarvik turns speech into finished text, drafts replies, and finishes what you start typing. As you work, it learns how you write and keeps what it learns on this computer."

    Column {
        width: parent.width
        spacing: 14

        Repeater {
            model: [
                { symbol: "waveform", sentence: "Speech is recognised on this computer. Your audio never leaves it." },
                { symbol: "slider.horizontal.3", sentence: "You choose the model that writes, and exactly what it may see." },
                { symbol: "list.bullet.rectangle", sentence: "You can see and remove everything Tarvik learns." }
            ]
            delegate: RowLayout {
                required property var modelData
                width: parent.width
                spacing: 12

                Item {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 20
                    implicitHeight: 20
                    SymbolIcon {
                        anchors.centerIn: parent
                        size: 14
                        symbol: modelData.symbol
                        color: Theme.colors.brandAccent
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: modelData.sentence
                    textFormat: Text.PlainText
                    font: Theme.typography.bodyLarge
                    color: Theme.colors.textPrimary
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    Item {
        width: 1
        height: 28
    }
    Item {
        width: parent.width
        height: moveCard.implicitHeight + 16
        visible: page.moveOffer.offersMove
        MoveToApplicationsCard {
            id: moveCard
            objectName: "moveCard"
            width: parent.width
            offer: page.moveOffer
        }
    }
    Item {
        width: 1
        height: 20
    }
    SetupNote {
        width: parent.width
        text: "Four short steps get dictation working. Choosing how Tarvik helps you write comes after, now or later."
    }
}
