import QtQuick
import Tarvik

// The recorder pill: a capsule whose size, background and content follow the view model's
// displayed phase. Menus and the context menu are asked for through signals, so that the
// window holding the pill can open them as windows of their own.
Item {
    id: pill

    required property var view
    // The gallery turns the springs off to grab a settled picture.
    property bool animated: true

    signal dotClicked()
    signal menuRequested(string menu, Item anchor)
    signal contextMenuRequested()

    readonly property int phaseIdle: 0
    readonly property int phaseLanguageChanged: 1
    readonly property int phaseWarming: 2
    readonly property int phaseProcessing: 3
    readonly property int phaseRecording: 4
    readonly property int phase: view.displayPhase

    width: view.pillWidth
    height: view.pillHeight
    Behavior on width { enabled: pill.animated; NumberAnimation { duration: 450; easing.type: Easing.OutCubic } }
    Behavior on height { enabled: pill.animated; NumberAnimation { duration: 450; easing.type: Easing.OutCubic } }

    DropShadow {
        anchors.fill: parent
        anchors.margins: -reach
        cornerRadius: pill.view.cornerRadius
        shadowOpacity: pill.view.shadowOpacity
        blur: pill.view.shadowRadius
        offsetY: pill.view.shadowOffsetY
    }

    PillBackground {
        anchors.fill: parent
        radius: pill.view.cornerRadius
        idle: pill.phase === pill.phaseIdle
        dark: Theme.isDark
    }

    Item {
        id: content
        anchors.fill: parent
        clip: true

        PhaseContent {
            shown: pill.phase === pill.phaseIdle
            animated: pill.animated
            enterScale: 0.6
            Row {
                anchors.centerIn: parent
                spacing: 3
                Repeater {
                    model: [0.5, 0.85, 1.0, 0.85, 0.5]
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 2.5
                        height: 12 * modelData
                        radius: 1.25
                        color: "white"
                        opacity: 0.85
                    }
                }
            }
        }

        PhaseContent {
            shown: pill.phase === pill.phaseLanguageChanged
            animated: pill.animated
            enterScale: 0.9
            Row {
                anchors.centerIn: parent
                spacing: 9
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "globe"
                    size: 16
                    color: Theme.colors.brandAccent
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1
                    Text {
                        textFormat: Text.PlainText
                        text: "LANGUAGE"
                        font: {
                            const face = Theme.typography.uiBold(9)
                            return Qt.font({family: face.family, weight: face.weight, pixelSize: face.pixelSize,
                                            letterSpacing: 0.8})
                        }
                        color: Qt.rgba(1, 1, 1, 0.55)
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: pill.view.languageFeedbackName
                        font: Theme.typography.uiBold(14)
                        color: "white"
                    }
                }
            }
        }

        PhaseContent {
            shown: pill.phase === pill.phaseWarming
            animated: pill.animated
            Row {
                anchors.centerIn: parent
                spacing: 8
                // Drawn as on a dark surface, whatever the theme: the pill is dark in use.
                Spinner {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 16
                    lineWidth: 2
                    tint: Theme.darkColors.textPrimary
                    running: pill.phase === pill.phaseWarming && pill.animated
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Loading the speech model…"
                    font: Theme.typography.pillLabel
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
            }
        }

        PhaseContent {
            shown: pill.phase === pill.phaseProcessing
            animated: pill.animated
            Text {
                textFormat: Text.PlainText
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignHCenter
                text: pill.view.statusMessage
                font: Theme.typography.pillLabel
                color: "white"
                // As many lines as the pill was made tall for.
                wrapMode: Text.WordWrap
                lineHeightMode: Text.FixedHeight
                lineHeight: pill.view.statusLineHeight
                elide: Text.ElideRight
                maximumLineCount: pill.view.statusLineCount
            }
        }

        PhaseContent {
            shown: pill.phase === pill.phaseRecording
            animated: pill.animated
            RecordingContent {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                view: pill.view
                animated: pill.animated
                onDotClicked: pill.dotClicked()
                onMenuRequested: (menu, anchor) => pill.menuRequested(menu, anchor)
            }
        }
    }

    HoverHandler {
        onHoveredChanged: {
            if (pill.phase === pill.phaseRecording)
                pill.view.expanded = hovered
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: pill.contextMenuRequested()
    }
}
