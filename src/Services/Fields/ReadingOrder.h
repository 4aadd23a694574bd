#pragma once

#include <QRectF>
#include <algorithm>
#include <vector>

// Puts things shown on a page into the order a person reads them: rows from top to bottom, and
// within a row from left to right. Coordinates grow downwards.
namespace ReadingOrder {

template <typename Item, typename FrameOf>
std::vector<Item> sorted(std::vector<Item> items, FrameOf frame)
{
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item& left, const Item& right) { return frame(left).top() < frame(right).top(); });

    struct Row {
        qreal top = 0;
        qreal bottom = 0;
        std::vector<Item> items;
    };
    std::vector<Row> rows;
    for (Item& item : items) {
        const QRectF itemFrame = frame(item);
        if (!rows.empty()) {
            Row& last = rows.back();
            // Half the smaller height keeps a tall item from swallowing the next row, and at
            // least a point lets flat items share a row at all.
            const qreal tolerance = std::max(std::min(itemFrame.height(), last.bottom - last.top) / 2, qreal(1));
            if (itemFrame.top() < last.top + tolerance) {
                last.bottom = std::max(last.bottom, itemFrame.bottom());
                last.items.push_back(std::move(item));
                continue;
            }
        }
        rows.push_back(Row {itemFrame.top(), itemFrame.bottom(), {}});
        rows.back().items.push_back(std::move(item));
    }

    std::vector<Item> ordered;
    ordered.reserve(items.size());
    for (Row& row : rows) {
        std::stable_sort(row.items.begin(), row.items.end(),
                         [&](const Item& left, const Item& right) { return frame(left).left() < frame(right).left(); });
        std::move(row.items.begin(), row.items.end(), std::back_inserter(ordered));
    }
    return ordered;
}

}
