import QtQuick
import QtQuick.Layouts
import Tarvik

// The rewriting tab of the Models page: where rewriting and learning run, and the model that
// rewrites. Each time it is shown it asks which local models are in memory.
SettingsTabContent {
    id: tab

    required property RewritingConnectionSection connection
    required property RewritingModelSection modelSection

    RewritingModelCards {
        Layout.fillWidth: true
        connection: tab.connection
        modelSection: tab.modelSection
    }
}
