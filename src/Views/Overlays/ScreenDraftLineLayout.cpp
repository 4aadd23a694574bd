#include "Views/Overlays/ScreenDraftLineLayout.h"

#include "Theme/FontFaces.h"
#include "Utilities/TextMetrics.h"

#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qreal textTop = 2;

}

ScreenDraftLineLayout::ScreenDraftLineLayout(const QString& text, qreal width)
    : text_(text)
    , layout_(text, font())
{
    places_.push_back(0);
    const std::vector<qsizetype> ends = TextMetrics::graphemeEnds(text);
    places_.insert(places_.end(), ends.begin(), ends.end());

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    qreal y = 0;
    while (!text.isEmpty()) {
        QTextLine line = layout_.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(std::max<qreal>(width, 1));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout_.endLayout();
}

QFont ScreenDraftLineLayout::font()
{
    return FontFaces::font(QString::fromLatin1(FontFaces::sourceSans), 13);
}

qreal ScreenDraftLineLayout::fittingHeight() const
{
    const qreal used = layout_.lineCount() > 0 ? layout_.boundingRect().height() : 0;
    return std::max<qreal>(std::ceil(used) + 4, 22);
}

std::optional<QRectF> ScreenDraftLineLayout::caretRect(qsizetype position) const
{
    if (text_.isEmpty() || layout_.lineCount() == 0) {
        return std::nullopt;
    }
    const qsizetype place = places_[std::size_t(std::clamp<qsizetype>(position, 0, qsizetype(places_.size()) - 1))];
    // The caret stands on the line that holds the character after it, or the last one.
    const QTextLine line = layout_.lineForTextPosition(int(std::min(text_.size() - 1, place)));
    if (!line.isValid() || place < line.textStart() || place > line.textStart() + line.textLength()) {
        return std::nullopt;
    }
    return QRectF(line.cursorToX(int(place)), line.y() + textTop, 1.5, line.height());
}

qsizetype ScreenDraftLineLayout::character(QPointF point) const
{
    if (layout_.lineCount() == 0) {
        return 0;
    }
    const qreal y = point.y() - textTop;
    QTextLine line = layout_.lineAt(layout_.lineCount() - 1);
    for (int index = 0; index < layout_.lineCount(); ++index) {
        if (y < layout_.lineAt(index).rect().bottom()) {
            line = layout_.lineAt(index);
            break;
        }
    }
    // The nearest place between characters on that line; of two as near, the earlier. Measured
    // place by place: QTextLine::xToCursor answers the end of the text for a point inside a
    // cluster of several glyphs, such as an emoji with a skin tone.
    const qsizetype start = line.textStart();
    const qsizetype end = start + line.textLength();
    qsizetype nearest = 0;
    qreal nearestDistance = std::numeric_limits<qreal>::infinity();
    for (std::size_t index = 0; index < places_.size(); ++index) {
        if (places_[index] < start || places_[index] > end) {
            continue;
        }
        const qreal distance = std::abs(line.cursorToX(int(places_[index])) - point.x());
        if (distance < nearestDistance) {
            nearest = qsizetype(index);
            nearestDistance = distance;
        }
    }
    return nearest;
}

void ScreenDraftLineLayout::draw(QPainter& painter) const
{
    layout_.draw(&painter, QPointF(0, textTop));
}
