#include "Services/Companion/WritingSuggestionPanel.h"

using Key = WritingSuggestionPanel::Key;
using Kind = WritingSuggestions::Kind;

Key::Key(Case kind)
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

QString WritingSuggestionPanel::title(Kind kind)
{
    switch (kind) {
    case Kind::draft: return QStringLiteral("Draft");
    case Kind::reply: return QStringLiteral("Reply");
    case Kind::rewrite: return QStringLiteral("Rewrite");
    }
    return {};
}

QString WritingSuggestionPanel::spokenName(Kind kind)
{
    switch (kind) {
    case Kind::draft: return QStringLiteral("Suggested draft");
    case Kind::reply: return QStringLiteral("Suggested reply");
    case Kind::rewrite: return QStringLiteral("Suggested rewrite");
    }
    return {};
}
