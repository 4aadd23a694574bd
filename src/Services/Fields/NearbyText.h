#pragma once

#include "Services/Fields/NearbyTextJoin.h"
#include "Services/Fields/NearbyTextTree.h"
#include "Services/Fields/NearbyTextWalk.h"

#include <functional>
#include <optional>

// The visible text around the field the user writes in: what lies above it, or level with its top
// edge, within a band around it, one line per visual line or text element in reading order. It
// reaches the rewrite prompt, the speech-model prompt, the writing companion and learning.
// Synchronous on the caller's thread; the tree's reads may block, so `hasTime` is asked before
// every sibling, child and element entered.
namespace NearbyText {

// Nothing when the field has no rectangle of positive width; otherwise the text found, which may
// be empty. `limit` bounds the characters gathered (each line counts one more for its line
// break; the line that crosses it stays whole) and `maximumElements` the elements inspected.
template <NearbyTextTree Tree>
std::optional<QString> read(const typename Tree::Element& field, const Tree& tree, qsizetype limit,
                            qsizetype maximumElements, std::function<bool()> hasTime)
{
    const std::optional<QRectF> frame = tree.frame(field);
    if (!frame || frame->width() <= 0) {
        return std::nullopt;
    }
    return NearbyTextWalk<Tree>(tree, field, *frame, limit, maximumElements, std::move(hasTime)).read();
}

}
