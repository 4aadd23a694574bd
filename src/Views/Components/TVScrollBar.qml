import QtQuick
import QtQuick.Templates as T
import Tarvik

// A thin scroll bar that shows while the view moves or the pointer is over it.
T.ScrollBar {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    padding: 2
    visible: policy !== T.ScrollBar.AlwaysOff
    minimumSize: orientation === Qt.Horizontal ? height / width : width / height

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: 3
        color: control.pressed ? Theme.colors.textSecondary : Theme.colors.textMuted
        opacity: control.policy === T.ScrollBar.AlwaysOn || (control.active && control.size < 1) ? 0.75 : 0

        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
    }
}
