#include "Services/Fields/TextGridScreen.h"

namespace TextGrid {

qsizetype Screen::line(qsizetype containingOffset) const
{
    if (lines.size() < 2) {
        return 0;
    }
    qsizetype low = 0;
    qsizetype high = lines.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (lines.at(middle).offset <= containingOffset) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

std::optional<Point> Screen::point(qsizetype ofLine) const
{
    if (ofLine < 0 || ofLine >= lines.size()) {
        return std::nullopt;
    }
    return Point {lines.at(ofLine).row, columns ? columns->lower : 0};
}

}
