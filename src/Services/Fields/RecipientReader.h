#pragma once

#include "Services/Fields/RecipientNames.h"
#include "Services/Fields/RecipientReaderWalk.h"
#include "Services/Fields/RecipientTree.h"

#include <functional>

// The recipients of the message being written, read from the header fields of a mail or chat
// composer that lie above the focused field. Synchronous on the caller's thread and bounded: at
// most 8 ancestors, a depth of 10 below each, about 600 inspected elements and the caller's
// `hasTime`, asked before each visit and each child. A secure element is never read.
namespace RecipientReader {

// The part of the field's frame that its containers do not clip; nothing when the field has no
// frame of positive size.
template <RecipientTree Tree>
std::optional<QRectF> visibleFrame(const typename Tree::Element& field, const Tree& tree)
{
    constexpr int maximumAncestors = 24;
    const std::optional<QRectF> frame = tree.frame(field);
    if (!frame || frame->width() <= 0 || frame->height() <= 0) {
        return std::nullopt;
    }
    QRectF visible = *frame;
    std::optional<typename Tree::Element> current = field;
    for (int level = 0; level < maximumAncestors; ++level) {
        current = tree.parent(*current);
        if (!current) {
            break;
        }
        const std::optional<QRectF> clip = tree.frame(*current);
        if (!clip || clip->width() <= 0 || clip->height() <= 0) {
            continue;
        }
        const QRectF clipped = visible.intersected(*clip);
        if (!clipped.isEmpty() && clipped.height() > 0) {
            visible = clipped;
        }
    }
    return visible;
}

// Empty when the field has no visible frame or nothing was found in time.
template <RecipientTree Tree>
MessageRecipients read(const typename Tree::Element& field, const Tree& tree, std::function<bool()> hasTime)
{
    const std::optional<QRectF> frame = visibleFrame(field, tree);
    if (!frame) {
        return MessageRecipients {};
    }
    return RecipientReaderWalk<Tree>(tree, *frame, std::move(hasTime)).read(field);
}

}
