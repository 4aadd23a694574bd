#include "Services/Companion/WritingSuggestionKeyMap.h"

#include <QChar>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace WritingSuggestionKeyMap {

namespace {

using Key = WritingSuggestionPanelKey;
using Case = Key::Case;

bool isReturn(std::uint32_t keysym)
{
    return keysym == XKB_KEY_Return || keysym == XKB_KEY_KP_Enter;
}

}

Key key(const KeyPress& press, bool screenChoice)
{
    const std::uint8_t held = press.modifiers & (shift | control | alt | super);
    const bool none = held == 0;
    const std::uint32_t keysym = press.keysym;
    if (none && keysym == XKB_KEY_Tab) {
        return Key(Case::accept);
    }
    if (screenChoice && none && isReturn(keysym)) {
        return Key(Case::accept);
    }
    if (screenChoice && held == shift && keysym == XKB_KEY_Tab) {
        return Key(Case::screenPage);
    }
    if (held == control && keysym == XKB_KEY_Right) {
        return Key(Case::acceptSentence);
    }
    if (held == control && keysym == XKB_KEY_Down) {
        return Key(Case::acceptParagraph);
    }
    if (none && keysym == XKB_KEY_Escape) {
        return Key(Case::dismiss);
    }
    if (screenChoice && none) {
        switch (keysym) {
        case XKB_KEY_Left: return Key::screenPosition(0, -1);
        case XKB_KEY_Right: return Key::screenPosition(0, 1);
        case XKB_KEY_Up: return Key::screenPosition(-1, 0);
        case XKB_KEY_Down: return Key::screenPosition(1, 0);
        default: break;
        }
    }
    if (!screenChoice && none && isReturn(keysym)) {
        return Key(Case::returnKey);
    }
    if ((held & (control | alt | super)) == 0 && isTyping(press.text)) {
        return Key::typed(press.text);
    }
    return Key(Case::other);
}

bool isTyping(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    for (const char32_t scalar : text.toUcs4()) {
        if (QChar::category(scalar) == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

}
