#include "Services/Companion/WritingSuggestions.h"

#include <algorithm>
#include <cmath>

namespace WritingSuggestions {

QPoint panelOrigin(const QRectF& caret, const QSizeF& panelSize, const QRectF& visibleFrame, qreal gap)
{
    const qreal w = panelSize.width();
    const qreal h = panelSize.height();
    qreal y = caret.bottom() + gap;
    if (y + h > visibleFrame.bottom()) {
        y = caret.top() - gap - h;
    }
    qreal x = std::max(caret.left() - 12, visibleFrame.left() + 4);
    // For a panel wider than the screen the right margin wins.
    x = std::min(x, visibleFrame.right() - w - 4);
    y = std::max(std::min(y, visibleFrame.bottom() - h), visibleFrame.top());
    // std::lround rounds halves away from zero.
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

}
