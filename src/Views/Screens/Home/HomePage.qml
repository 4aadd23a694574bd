import QtQuick
import QtQuick.Templates as T
import Tarvik

// The page the main window opens on: the setup reminder until the guide is done or put off, the
// header with the dictate button and how dictation is set up, what Tarvik learned lately beside
// the week's dictations, and the newest dictations.
Item {
    id: page

    required property HomeViewModel viewModel

    // Return presses the dictate button; a held key asks once.
    Shortcut {
        sequences: ["Return"]
        autoRepeat: false
        enabled: page.viewModel.acceptsReturnKey
        onActivated: page.viewModel.requestDictation()
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 56
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: TVScrollBar {
            policy: T.ScrollBar.AlwaysOn
        }

        Column {
            id: column
            x: 28
            y: 28
            width: scroll.width - 56
            spacing: 24

            SetupGuideReminder {
                objectName: "setupReminder"
                visible: page.viewModel.showsSetupReminder
                width: parent.width
                onNotNow: page.viewModel.dismissReminder()
                onOpenGuide: page.viewModel.openSetupGuide()
            }

            HomeHeader {
                objectName: "homeHeader"
                width: parent.width
                languageLabel: page.viewModel.languageLabel
                speechModel: page.viewModel.speechModel
                holdHint: page.viewModel.holdHint
                suggestions: page.viewModel.suggestions
                onDictate: page.viewModel.requestDictation()
                onOpenWriting: page.viewModel.openWriting()
            }

            Row {
                width: parent.width
                spacing: 20

                KnowledgeSummaryCard {
                    objectName: "knowledgeCard"
                    width: parent.width - activity.width - parent.spacing
                    counts: page.viewModel.knowledgeCounts
                    events: page.viewModel.knowledgeEvents
                    onOpenKnowledge: page.viewModel.openKnowledge()
                    onOpenTab: tab => page.viewModel.openKnowledgeTab(tab)
                }
                ActivityChartCard {
                    id: activity
                    objectName: "activityCard"
                    weekTotal: page.viewModel.weekTotal
                    weekNoun: page.viewModel.weekNoun
                    mostActive: page.viewModel.mostActive
                    totalWords: page.viewModel.totalWords
                    weekDays: page.viewModel.weekDays
                }
            }

            Rectangle {
                objectName: "recentDictations"
                width: parent.width
                implicitHeight: recent.implicitHeight + 48
                radius: 16
                color: Theme.colors.bgCard
                border.width: 1
                border.color: Theme.colors.border

                Column {
                    id: recent
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 16

                    Item {
                        width: parent.width
                        implicitHeight: Math.max(recentTitles.implicitHeight, openHistory.implicitHeight)

                        Column {
                            id: recentTitles
                            width: parent.width - openHistory.width - 12
                            spacing: 4
                            Text {
                                text: "Recent dictations"
                                textFormat: Text.PlainText
                                font: Theme.typography.displaySmall
                                color: Theme.colors.textPrimary
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            Text {
                                objectName: "retention"
                                width: parent.width
                                text: page.viewModel.retention
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: Theme.typography.caption
                                color: Theme.colors.textMuted
                            }
                        }
                        LinkButton {
                            id: openHistory
                            objectName: "openHistory"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: page.viewModel.hasHistory
                            text: "Open History"
                            onClicked: page.viewModel.openHistory()
                        }
                    }

                    Column {
                        objectName: "recentRows"
                        visible: page.viewModel.hasHistory
                        width: parent.width
                        spacing: 12
                        Repeater {
                            model: page.viewModel.recentDictations
                            delegate: RecentDictationRow {
                                required property int index
                                objectName: "recentDictation-" + index
                                width: parent ? parent.width : 0
                                onCopyRequested: page.viewModel.recentDictations.copy(index)
                            }
                        }
                    }

                    Column {
                        objectName: "emptyHistory"
                        visible: !page.viewModel.hasHistory
                        width: parent.width
                        topPadding: 32
                        bottomPadding: 32
                        spacing: 6
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: "No dictations yet"
                            textFormat: Text.PlainText
                            font: Theme.typography.bodyMedium
                            color: Theme.colors.textPrimary
                        }
                        Text {
                            objectName: "emptyHistoryHint"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: page.viewModel.emptyHistoryHint
                            textFormat: Text.PlainText
                            font: Theme.typography.bodySmall
                            color: Theme.colors.textSecondary
                        }
                    }
                }
            }
        }
    }
}
