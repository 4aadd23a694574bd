import QtQuick
import Tarvik

// The inside of an expanded history card: where the text went, a control to pick one of the
// dictation's versions, that version (as a word comparison with the version before it while
// comparing), the compare choice with its summary, and what following and learning noted.
Column {
    id: view

    required property HistoryCardDetail detail

    spacing: 12

    Row {
        objectName: "history-place"
        visible: view.detail.placeText !== ""
        spacing: 4
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            symbol: view.detail.placeSymbol
            size: 11
            color: Theme.colors.textMuted
        }
        Text {
            text: view.detail.placeText
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }

    Column {
        width: parent.width
        visible: view.detail.showsVersionControl
        spacing: 6

        TVSegmentedControl {
            objectName: "history-versions"
            segments: view.detail.versions.map(version => ({ value: version.kind, title: version.title }))
            value: view.detail.shownKind
            segmentPrefix: "history-version-"
            accessibleName: "Version"
            onChosen: kind => view.detail.selectVersion(kind)
        }
        Text {
            objectName: "history-explanation"
            width: parent.width
            text: view.detail.explanation
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }

    TextEdit {
        id: versionText
        objectName: "history-version-text"
        width: parent.width
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        font: Theme.typography.bodyLarge
        color: Theme.colors.textPrimary
        selectionColor: Theme.colors.brandAccentSoft
        selectedTextColor: Theme.colors.textPrimary
        Accessible.role: Accessible.StaticText
        Accessible.name: view.detail.accessibleText

        ComparisonDocument {
            document: versionText.textDocument
            segments: view.detail.segments
            textColor: Theme.colors.textPrimary
            removedColor: Theme.colors.textMuted
            addedBackground: Qt.rgba(Theme.colors.brandAccent.r, Theme.colors.brandAccent.g, Theme.colors.brandAccent.b, 0.28)
            lineSpacing: 6
        }
    }

    Item {
        width: parent.width
        height: compare.implicitHeight
        visible: view.detail.hasComparisonSource

        TVCheckBox {
            id: compare
            objectName: "history-compare"
            anchors.verticalCenter: parent.verticalCenter
            text: view.detail.compareLabel
            font: Theme.typography.captionSmall
            checked: view.detail.comparing
            // The box follows the detail, which keeps the choice per version.
            onToggled: {
                view.detail.setComparing(checked);
                checked = Qt.binding(() => view.detail.comparing);
            }
        }
        Text {
            objectName: "history-summary"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: view.detail.comparing
            text: view.detail.summary
            textFormat: Text.PlainText
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }

    Row {
        width: parent.width
        visible: view.detail.followingSummary !== ""
        spacing: 6
        SymbolIcon {
            symbol: "eye"
            size: 11
            color: Theme.colors.textMuted
        }
        Text {
            objectName: "history-following"
            width: parent.width - 17
            text: view.detail.followingSummary
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.typography.captionSmall
            color: Theme.colors.textMuted
        }
    }

    HistoryNoteGroup {
        objectName: "history-learned"
        width: parent.width
        visible: view.detail.learnedChanges.length > 0
        title: "What learning changed"
        symbol: "sparkles"
        lines: view.detail.learnedChanges
    }
    HistoryNoteGroup {
        objectName: "history-lessons"
        width: parent.width
        visible: view.detail.lessons.length > 0
        title: "What your edits taught"
        symbol: "graduationcap"
        lines: view.detail.lessons
    }
}
