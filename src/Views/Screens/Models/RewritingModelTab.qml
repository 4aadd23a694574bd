import QtQuick
import Tarvik

// The rewriting tab of the Models page: where rewriting and learning run, and the model that
// rewrites. Each time it is shown it asks which local models are in memory.
SettingsTabContent {
    id: tab

    required property RewritingConnectionSection connection
    required property RewritingModelSection modelSection

    Component.onCompleted: tab.modelSection.appeared()

    RewritingConnectionBlock {
        section: tab.connection
    }
    RewritingModelCard {
        section: tab.modelSection
    }

    ConfirmationAlert {
        objectName: "removalAlert"
        shown: tab.modelSection.isRemovalPending
        title: tab.modelSection.removalTitle
        message: "This removes the model from Ollama for good. If rewriting uses it, rewriting turns off."
        actionText: "Remove from this computer"
        onConfirmed: tab.modelSection.confirmRemoval()
        onCancelled: tab.modelSection.cancelRemoval()
    }
}
