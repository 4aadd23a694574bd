import QtQuick
import Tarvik

// The root of a window's content. Every window draws in the appearance the "appTheme" setting
// gives, so this only reports it.
Item {
    readonly property string activeTheme: Theme.isDark ? "dark" : "light"
}
