#include "Views/Overlays/WritingSuggestionView.h"

#include <QStringList>
#include <utility>

using Kind = WritingSuggestions::Kind;

WritingSuggestionView::Parts::Parts(const QString& text, Kind kind, bool allowsPartialAcceptance,
                                    bool usesCurrentSelection, std::optional<QString> continuationHint)
    : replaces(kind == Kind::rewrite)
    , usesCurrentSelection(usesCurrentSelection)
    , continuationHint(std::move(continuationHint))
{
    if (allowsPartialAcceptance && kind != Kind::rewrite) {
        sentences = WritingSuggestions::leavesMore(WritingSuggestions::nextSentence(text), text);
        paragraphs = WritingSuggestions::leavesMore(WritingSuggestions::nextParagraph(text), text);
    }
}

QString WritingSuggestionView::Parts::spokenHint() const
{
    if (usesCurrentSelection) {
        const QString hint = continuationHint ? *continuationHint + QStringLiteral(". ") : QString();
        return hint + rewriteUnsupported() + QLatin1Char(' ')
            + QStringLiteral("Press Tab to paste at the current cursor or replace the current selection, or Escape to "
                             "dismiss.");
    }
    QStringList items {replaces ? QStringLiteral("Tab to replace the selection") : QStringLiteral("Tab to accept")};
    if (sentences) {
        items << QStringLiteral("Control-Right Arrow for one sentence");
    }
    if (paragraphs) {
        items << QStringLiteral("Control-Down Arrow for one paragraph");
    }
    return QStringLiteral("Press ") + items.join(QStringLiteral(", ")) + QStringLiteral(", or Escape to dismiss.");
}

WritingSuggestionView::WritingSuggestionView(QString text, Kind kind, Parts parts,
                                             std::function<void(const Key&)> onAction, QObject* parent)
    : QObject(parent)
    , text_(std::move(text))
    , kind_(kind)
    , parts_(std::move(parts))
    , onAction_(std::move(onAction))
{
}

QString WritingSuggestionView::shownText() const
{
    return text_.trimmed();
}

QString WritingSuggestionView::screenNote() const
{
    if (!parts_.usesCurrentSelection) {
        return {};
    }
    return QStringLiteral("From text on screen. ") + rewriteUnsupported()
        + QStringLiteral(" Paste replaces any current selection.");
}

QString WritingSuggestionView::rewriteUnsupported()
{
    return QStringLiteral("Rewriting selected text isn\u2019t supported here.");
}

QList<SuggestionAction> WritingSuggestionView::actions() const
{
    const QString tab = QStringLiteral("Tab");
    QList<SuggestionAction> actions;
    if (parts_.usesCurrentSelection) {
        actions << action(Key::Case::accept, tab, QStringLiteral("to paste"),
                          QStringLiteral("Paste at current cursor or selection"));
    } else if (parts_.replaces) {
        actions << action(Key::Case::accept, tab, QStringLiteral("to replace"), QStringLiteral("Replace selection"));
    } else {
        actions << action(Key::Case::accept, tab, QStringLiteral("to accept"),
                          QStringLiteral("Accept ") + title().toLower());
    }
    if (parts_.sentences) {
        actions << action(Key::Case::acceptSentence, QStringLiteral("Ctrl+\u2192"), QStringLiteral("sentence"),
                          QStringLiteral("Accept next sentence"));
    }
    if (parts_.paragraphs) {
        actions << action(Key::Case::acceptParagraph, QStringLiteral("Ctrl+\u2193"), QStringLiteral("paragraph"),
                          QStringLiteral("Accept next paragraph"));
    }
    actions << action(Key::Case::dismiss, QStringLiteral("Esc"), QStringLiteral("to dismiss"),
                      QStringLiteral("Dismiss suggestion"));
    return actions;
}

void WritingSuggestionView::perform(int index)
{
    performAction(actions(), index);
}

SuggestionAction WritingSuggestionView::action(Key::Case key, const QString& shortcut, const QString& caption,
                                               const QString& label) const
{
    return {shortcut, caption, label, [onAction = onAction_, key] {
                if (onAction) {
                    onAction(Key(key));
                }
            }};
}

QString WritingSuggestionView::title(WritingSuggestions::Kind kind)
{
    using Kind = WritingSuggestions::Kind;
    switch (kind) {
    case Kind::draft: return QStringLiteral("Draft");
    case Kind::reply: return QStringLiteral("Reply");
    case Kind::rewrite: return QStringLiteral("Rewrite");
    }
    return {};
}

QString WritingSuggestionView::spokenName(WritingSuggestions::Kind kind)
{
    using Kind = WritingSuggestions::Kind;
    switch (kind) {
    case Kind::draft: return QStringLiteral("Suggested draft");
    case Kind::reply: return QStringLiteral("Suggested reply");
    case Kind::rewrite: return QStringLiteral("Suggested rewrite");
    }
    return {};
}
