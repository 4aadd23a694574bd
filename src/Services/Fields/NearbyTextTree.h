#pragma once

#include <QRectF>
#include <QString>
#include <concepts>
#include <optional>
#include <vector>

// The element tree that the nearby-text walk reads: the accessibility tree of another app in the
// product, an in-memory tree in tests. `Element` is an opaque reference. Roles and subroles use
// the names of the role table ("AXStaticText", "AXGroup", "AXTextArea", …); rectangles are in
// screen coordinates with the origin at the top left and y growing downward. Every operation
// answers "absent" rather than failing; one may block (the walk bounds its time).
template <typename Tree>
concept NearbyTextTree = requires(const Tree& tree, const typename Tree::Element& element, const QString& role)
{
    // Empty when the element reports no role.
    {
        tree.role(element)
        } -> std::same_as<QString>;
    {
        tree.subrole(element)
        } -> std::same_as<std::optional<QString>>;
    {
        tree.parent(element)
        } -> std::same_as<std::optional<typename Tree::Element>>;
    // In the tree's order; empty when none.
    {
        tree.children(element)
        } -> std::same_as<std::vector<typename Tree::Element>>;
    {
        tree.frame(element)
        } -> std::same_as<std::optional<QRectF>>;
    {
        tree.isSame(element, element)
        } -> std::same_as<bool>;
    // The text the element shows, read according to its role.
    {
        tree.text(element, role)
        } -> std::same_as<std::optional<QString>>;
    // The title, used for links and pop-up buttons that show no text of their own.
    {
        tree.title(element)
        } -> std::same_as<std::optional<QString>>;
    {
        tree.holdsSecureContent(element)
        } -> std::same_as<bool>;
};
