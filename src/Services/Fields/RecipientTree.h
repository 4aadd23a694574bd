#pragma once

#include "Services/Fields/NearbyTextTree.h"

#include <QStringList>

// The tree the recipient reader walks: the nearby-text tree, plus the labels an element carries
// (its title, description and placeholder, then its title element's value and title) and its
// value (nothing over 2000 characters is read).
template <typename Tree>
concept RecipientTree = NearbyTextTree<Tree> && requires(const Tree& tree, const typename Tree::Element& element)
{
    {
        tree.labels(element)
        } -> std::same_as<QStringList>;
    {
        tree.value(element)
        } -> std::same_as<std::optional<QString>>;
};
