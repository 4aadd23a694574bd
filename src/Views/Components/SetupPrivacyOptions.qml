import QtQuick
import Tarvik

// The three privacy preset cards, one chosen or none. A click reports the card's preset; what it
// changes is the page's own action.
Column {
    id: options

    // As SetupPrivacyCards::forView: {preset, title, detail, badge, isSelected}.
    required property var cards

    signal chosen(string preset)

    spacing: 10

    Repeater {
        // By count, so a change of what a card shows keeps its item.
        model: options.cards.length
        SetupOption {
            required property int index
            readonly property var card: options.cards[index] ?? {}
            objectName: "privacyPreset_" + (card.preset ?? "")
            width: options.width
            title: card.title ?? ""
            detail: card.detail ?? ""
            badge: card.badge ?? ""
            isSelected: card.isSelected === true
            onClicked: options.chosen(card.preset)
        }
    }
}
