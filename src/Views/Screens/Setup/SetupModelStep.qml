import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvik

// The model step: the model servers and agent tools found on this computer, whether the chosen
// model is ready, the Rewriting page's connection details on request, and the switch that turns
// rewriting on, in one column that scrolls as a whole. Lays out its own header, since the details
// are wider than a setup page's column.
Item {
    id: page

    required property SetupModelStepModel viewModel

    Component.onCompleted: page.viewModel.appeared()

    Flickable {
        id: scroller
        objectName: "modelStepScroller"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: TVScrollBar {
            policy: T.ScrollBar.AsNeeded
        }

        ColumnLayout {
            id: column
            width: Math.min(720, scroller.width)
            spacing: 0

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 40
                Layout.rightMargin: 40
                Layout.topMargin: 36
                Layout.bottomMargin: 20
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: "Choose the model that writes"
                    font: Theme.typography.displayMedium
                    color: Theme.colors.textPrimary
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    text: "Rewriting, drafts, and learning use one model you choose, and only that model sees your text. Speech is always recognised on this computer."
                    font: Theme.typography.bodyLarge
                    color: Theme.colors.textSecondary
                    wrapMode: Text.Wrap
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 40
                Layout.rightMargin: 40
                Layout.bottomMargin: 8
                spacing: 12

                RowLayout {
                    objectName: "lookingRow"
                    visible: page.viewModel.isLooking
                    spacing: 8
                    Spinner {
                        Layout.alignment: Qt.AlignVCenter
                        size: 14
                        lineWidth: 2
                        tint: Theme.colors.textMuted
                    }
                    Text {
                        text: "Looking for models and AI tools on this computer…"
                        font: Theme.typography.bodySmall
                        color: Theme.colors.textMuted
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    visible: page.viewModel.cards.length > 0
                    spacing: 10
                    Repeater {
                        model: page.viewModel.cards
                        SetupModelChoiceRow {
                            required property var modelData
                            required property int index
                            objectName: "foundCard" + index
                            Layout.fillWidth: true
                            title: modelData.title
                            detail: modelData.detail
                            badge: modelData.badge
                            isSelected: modelData.isSelected
                            actionTitle: "Use"
                            onActionClicked: page.viewModel.use(modelData.provider)
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    visible: page.viewModel.foundNothing
                    spacing: 10
                    SetupModelChoiceRow {
                        objectName: "getOllamaCard"
                        Layout.fillWidth: true
                        title: "Ollama, on this computer"
                        detail: page.viewModel.localAdvice
                        actionTitle: "Get Ollama"
                        onActionClicked: page.viewModel.getOllama()
                    }
                    SetupNote {
                        Layout.fillWidth: true
                        text: "To use a cloud account, such as OpenAI, Anthropic, Gemini, or Azure, choose Other connection below."
                    }
                }

                RowLayout {
                    objectName: "pullingRow"
                    visible: page.viewModel.statusKind === "pulling"
                    spacing: 8
                    Spinner {
                        Layout.alignment: Qt.AlignVCenter
                        size: 14
                        lineWidth: 2
                        tint: Theme.colors.textMuted
                    }
                    Text {
                        objectName: "pullingText"
                        text: page.viewModel.statusText
                        textFormat: Text.PlainText
                        font: Theme.typography.bodySmall
                        color: Theme.colors.textSecondary
                    }
                }
                RowLayout {
                    objectName: "statusRow"
                    Layout.fillWidth: true
                    visible: page.viewModel.statusKind !== "" && page.viewModel.statusKind !== "pulling"
                    spacing: 12
                    SetupNote {
                        objectName: "statusNote"
                        Layout.fillWidth: true
                        text: page.viewModel.statusText
                        icon: page.viewModel.statusIcon !== "" ? page.viewModel.statusIcon : "info.circle"
                    }
                    TVButtonPrimary {
                        objectName: "statusAction"
                        visible: page.viewModel.statusAction !== ""
                        text: page.viewModel.statusAction
                        onClicked: page.viewModel.runStatusAction()
                    }
                }
                SetupNote {
                    objectName: "skipNote"
                    Layout.fillWidth: true
                    visible: page.viewModel.showsSkipNote
                    text: "You can skip this step. Dictation works without a model and pastes what you said."
                }

                TVButtonGhost {
                    objectName: "detailsToggle"
                    text: page.viewModel.showsDetails ? "Hide connection details" : "Other connection or model"
                    symbol: page.viewModel.showsDetails ? "chevron.down" : "chevron.right"
                    font: Theme.typography.labelMedium
                    onClicked: page.viewModel.showsDetails = !page.viewModel.showsDetails
                }
            }

            // Inset as the Rewriting page's tab sets its cards: 16, and 24 more of the tab's own.
            Loader {
                objectName: "connectionDetails"
                Layout.fillWidth: true
                Layout.leftMargin: 40
                Layout.rightMargin: 40
                Layout.topMargin: active ? 24 : 0
                Layout.bottomMargin: active ? 24 : 0
                active: page.viewModel.showsDetails
                visible: active
                sourceComponent: RewritingModelCards {
                    connection: page.viewModel.connection
                    modelSection: page.viewModel.modelSection
                }
            }

            SetupToggle {
                objectName: "rewritingSwitch"
                Layout.fillWidth: true
                Layout.leftMargin: 40
                Layout.rightMargin: 40
                Layout.bottomMargin: 16
                title: "Rewrite dictations before pasting"
                detail: "Removes filler words, fixes punctuation, and follows your style. If rewriting fails, Tarvik pastes what you said and tells you."
                isOn: page.viewModel.isRewritingEnabled
                isDisabled: !page.viewModel.canSwitchRewriting
                onToggled: on => page.viewModel.setRewritingEnabled(on)
            }
        }
    }
}
