#pragma once

#include "Models/TextRange.h"

#include <QString>
#include <concepts>
#include <optional>
#include <vector>

// The element tree the caret-holder search runs over: another app's accessibility tree in the
// product, an in-memory tree in tests. Roles use the role table's names ("AXTextArea", "AXGroup").
template <typename Tree>
concept CaretTree = requires(const Tree& tree, const typename Tree::Element& element)
{
    // Empty when the element reports no role.
    {
        tree.role(element)
        } -> std::same_as<QString>;
    {
        tree.children(element)
        } -> std::same_as<std::vector<typename Tree::Element>>;
    {
        tree.isFocused(element)
        } -> std::same_as<bool>;
    // The elements that show the same text storage as this one; empty when none.
    {
        tree.sharedTextElements(element)
        } -> std::same_as<std::vector<typename Tree::Element>>;
    {
        tree.selection(element)
        } -> std::same_as<std::optional<TextRange>>;
    {
        tree.visibleCharacters(element)
        } -> std::same_as<std::optional<TextRange>>;
    {
        tree.isSame(element, element)
        } -> std::same_as<bool>;
};
