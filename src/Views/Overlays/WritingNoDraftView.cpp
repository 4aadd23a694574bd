#include "Views/Overlays/WritingNoDraftView.h"

#include <algorithm>

WritingNoDraftView::WritingNoDraftView(NoDraftReason reason, QObject* parent)
    : QObject(parent)
    , reason_(std::move(reason))
{
}

qreal WritingNoDraftView::width(qreal naturalWidth) const
{
    return std::min(naturalWidth, qreal(widestWidth));
}
