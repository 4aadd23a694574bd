#include "Services/Companion/WritingSuggestionPanelKey.h"

using Key = WritingSuggestionPanelKey;

Key::WritingSuggestionPanelKey(Case kind)
    : kind_(kind)
{
}

Key Key::screenPosition(qsizetype line, qsizetype character)
{
    Key key(Case::screenPosition);
    key.line_ = line;
    key.character_ = character;
    return key;
}

Key Key::typed(const QString& text)
{
    Key key(Case::typed);
    key.text_ = text;
    return key;
}

bool Key::isShortcut() const
{
    switch (kind_) {
    case Case::accept:
    case Case::acceptSentence:
    case Case::acceptParagraph:
    case Case::dismiss:
    case Case::screenPage:
    case Case::screenPosition: return true;
    case Case::returnKey:
    case Case::other:
    case Case::typed: return false;
    }
    return false;
}
