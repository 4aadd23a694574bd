import QtQuick
import QtQuick.Templates as T
import Tarvik

// The Knowledge page's Style tab: the style-guide card (or the notice while learning from edits
// is off), the counted habits while there are any, and a card per kind of field with a learned
// style (or the empty state); with the consent question for text near the cursor and the sheet of
// a kind of field's earlier versions.
Item {
    id: tab

    required property KnowledgeStyleTabModel viewModel

    // The sheet of earlier versions while one is open.
    property PromptHistorySheet openSheet: null

    // A section or sheet gets the view model made for it, and a new one comes with a new view.
    function showHabits() {
        habits.source = "";
        if (tab.viewModel.habitsSection)
            habits.setSource(Qt.resolvedUrl("CountedHabitsSection.qml"), {"habits": tab.viewModel.habitsSection});
    }
    function showHistory() {
        if (tab.openSheet)
            tab.openSheet.destroy();
        tab.openSheet = tab.viewModel.historySheet
                ? sheetComponent.createObject(tab, {"history": tab.viewModel.historySheet}) : null;
    }

    Component.onCompleted: {
        showHabits();
        showHistory();
    }

    Connections {
        target: tab.viewModel
        function onHabitsSectionChanged() {
            tab.showHabits();
        }
        function onHistorySheetChanged() {
            tab.showHistory();
        }
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: TVScrollBar {
            policy: T.ScrollBar.AlwaysOn
        }

        Column {
            id: column
            objectName: "styleColumn"
            x: 24
            width: scroll.width - 48
            spacing: 20

            LearningOffNotice {
                objectName: "learningOffNotice"
                width: parent.width
                visible: tab.viewModel.showsLearningOffNotice
                onTurnOn: tab.viewModel.turnOnLearning()
            }
            StyleGuideSection {
                objectName: "styleGuideSection"
                visible: !tab.viewModel.showsLearningOffNotice
                viewModel: tab.viewModel
            }
            Loader {
                id: habits
                objectName: "countedHabits"
                width: parent.width
                visible: status === Loader.Ready
            }

            KnowledgeEmptyState {
                objectName: "styleEmptyState"
                width: parent.width
                visible: tab.viewModel.scopes.length === 0
                title: "No style learned yet"
                detail: "Dictate as usual and finish the text the way you want it. Tarvik learns how you write in chats, emails, documents, and more."
            }
            KnowledgeSectionTitle {
                objectName: "scopesTitle"
                width: parent.width
                visible: tab.viewModel.scopes.length > 0
                title: "Style by kind of field"
                detail: "How you finish text in each kind of field, in any app."
            }
            Repeater {
                model: tab.viewModel.scopes
                StyleScopeCard {
                    required property var modelData
                    objectName: "scopeCard-" + modelData.scopeId
                    width: column.width
                    scope: modelData
                    onHistory: tab.viewModel.openHistory(modelData.scopeId)
                    onForget: tab.viewModel.forgetScope(modelData.scopeId)
                }
            }
        }
    }

    ConsentAlert {
        objectName: "contextConsentAlert"
        shown: tab.viewModel.asksContextConsent
        title: tab.viewModel.contextConsentTitle
        message: tab.viewModel.contextConsentMessage
        onAllowed: tab.viewModel.allowContext()
        onDeclined: tab.viewModel.declineContext()
    }

    Component {
        id: sheetComponent
        PromptHistorySheet {
            id: sheet
            // Gone before its view model, which the tab lets go of next.
            onClosed: {
                sheet.destroy();
                tab.openSheet = null;
                tab.viewModel.closeHistory();
            }
        }
    }
}
