#pragma once

#include "Services/Fields/CaretTree.h"

#include <QSet>
#include <QString>
#include <algorithm>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

// Finds the text element that really holds the caret inside a focused container, for apps that
// report the container as focused. Bounded: at most 160 entries, containers opened to depth 9.
namespace TextCaret {

const QSet<QString>& textInputRoles();
const QSet<QString>& containerRoles();

// The caret shows in the element: it has a selection, and the selection starts within the
// visible characters (or the element does not say what is visible).
template <CaretTree Tree>
bool showsInsertionPoint(const typename Tree::Element& element, const Tree& tree)
{
    const std::optional<TextRange> selection = tree.selection(element);
    if (!selection) {
        return false;
    }
    const std::optional<TextRange> visible = tree.visibleCharacters(element);
    if (!visible) {
        return true;
    }
    return selection->location >= visible->location && selection->location <= visible->end();
}

// The element found earlier still holds the caret.
template <CaretTree Tree>
bool stillHolds(const typename Tree::Element& element, const Tree& tree)
{
    return tree.isFocused(element) || (!tree.sharedTextElements(element).empty() && showsInsertionPoint(element, tree));
}

// Breadth first through the container and the containers in it.
template <CaretTree Tree>
std::optional<typename Tree::Element> holder(const typename Tree::Element& container, const Tree& tree)
{
    using Element = typename Tree::Element;
    constexpr int maximumEntries = 160;
    constexpr int maximumContainerDepth = 9;
    if (!containerRoles().contains(tree.role(container))) {
        return std::nullopt;
    }
    std::deque<std::pair<Element, int>> queue {{container, 0}};
    std::vector<Element> seen;
    const auto wasSeen = [&](const Element& element) {
        return std::any_of(seen.begin(), seen.end(), [&](const Element& other) { return tree.isSame(element, other); });
    };
    for (int taken = 0; taken < maximumEntries && !queue.empty(); ++taken) {
        const auto [element, depth] = queue.front();
        queue.pop_front();
        const QString role = depth == 0 ? QString() : tree.role(element);
        if (textInputRoles().contains(role)) {
            if (wasSeen(element)) {
                continue;
            }
            if (tree.isFocused(element)) {
                return element;
            }
            const std::vector<Element> shared = tree.sharedTextElements(element);
            if (shared.empty()) {
                continue;
            }
            std::vector<Element> candidates {element};
            candidates.insert(candidates.end(), shared.begin(), shared.end());
            for (const Element& candidate : candidates) {
                if (showsInsertionPoint(candidate, tree)) {
                    return candidate;
                }
                seen.push_back(candidate);
            }
            continue;
        }
        if (depth == 0 || (containerRoles().contains(role) && depth <= maximumContainerDepth)) {
            for (const Element& child : tree.children(element)) {
                queue.emplace_back(child, depth + 1);
            }
        }
    }
    return std::nullopt;
}

}
