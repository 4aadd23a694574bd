import QtQuick
import QtQuick.Layouts
import Tarvik

// The hairline between the rows of a settings card.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: Theme.colors.borderSubtle
}
