#include "Views/Overlays/WritingProgressView.h"

using Kind = WritingSuggestions::Kind;

WritingProgressView::WritingProgressView(Kind kind, QObject* parent)
    : QObject(parent)
    , kind_(kind)
{
}

QString WritingProgressView::text(Kind kind)
{
    return kind == Kind::rewrite ? QStringLiteral("Rewriting\u2026") : QStringLiteral("Drafting\u2026");
}
