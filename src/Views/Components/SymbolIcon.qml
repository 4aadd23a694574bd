import QtQuick
import Tarvik

// A named symbol in one colour, at its own size.
SymbolImage {
    property real size: 12

    width: size
    height: size
    color: Theme.colors.textPrimary
}
