#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <optional>
#include <vector>

class QPainter;

// One recognised line of a screen-draft choice, laid out as the choice draws it: wrapped to a
// width, its glyphs 2 points below the top. Places in it are character offsets as the user
// sees them (grapheme clusters), never UTF-16 units.
class ScreenDraftLineLayout {
public:
    ScreenDraftLineLayout(const QString& text, qreal width);

    // "SourceSans3-Regular" at 13 pixels, else the application font at that size.
    static QFont font();

    // The height a row needs: the laid-out text's, rounded up, plus 4, but at least 22.
    qreal fittingHeight() const;

    // The caret before that character, clamped to the text; none for an empty text.
    std::optional<QRectF> caretRect(qsizetype position) const;
    // The character offset of the place nearest the point: a point on the right half of a
    // character is the place after it, a point beyond the end of a line the end of that line.
    qsizetype character(QPointF point) const;

    void draw(QPainter& painter) const;

private:
    QString text_;
    QTextLayout layout_;
    // The UTF-16 offset of every place between characters, the start and the end included.
    std::vector<qsizetype> places_;
};
