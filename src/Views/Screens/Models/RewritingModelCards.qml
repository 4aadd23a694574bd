import QtQuick
import QtQuick.Layouts
import Tarvik

// The cards of the rewriting tab, 16 apart: where rewriting and learning run, and the model that
// rewrites, with the question before a local model is removed. Scroll with whatever holds them;
// each time they are made they ask which local models are in memory.
ColumnLayout {
    id: cards

    required property RewritingConnectionSection connection
    required property RewritingModelSection modelSection

    spacing: 16

    Component.onCompleted: cards.modelSection.appeared()

    RewritingConnectionBlock {
        section: cards.connection
    }
    RewritingModelCard {
        section: cards.modelSection
    }

    ConfirmationAlert {
        objectName: "removalAlert"
        shown: cards.modelSection.isRemovalPending
        title: cards.modelSection.removalTitle
        message: "This removes the model from Ollama for good. If rewriting uses it, rewriting turns off."
        actionText: "Remove from this computer"
        onConfirmed: cards.modelSection.confirmRemoval()
        onCancelled: cards.modelSection.cancelRemoval()
    }
}
