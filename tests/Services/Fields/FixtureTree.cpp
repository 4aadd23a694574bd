#include "FixtureTree.h"

#include "Services/Fields/NearbyTextTree.h"

static_assert(NearbyTextTree<FixtureTree>);

FixtureTree::Element FixtureTree::add(std::optional<Element> parent, Node node)
{
    const auto element = static_cast<Element>(nodes_.size());
    node.parent = parent;
    nodes_.push_back(std::move(node));
    if (parent) {
        nodes_.at(static_cast<std::size_t>(*parent)).children.push_back(element);
    }
    return element;
}

FixtureTree::Node& FixtureTree::node(Element element)
{
    return nodes_.at(static_cast<std::size_t>(element));
}

QString FixtureTree::role(Element element) const
{
    return nodes_.at(static_cast<std::size_t>(element)).role;
}

std::optional<QString> FixtureTree::subrole(Element element) const
{
    return nodes_.at(static_cast<std::size_t>(element)).subrole;
}

std::optional<FixtureTree::Element> FixtureTree::parent(Element element) const
{
    return nodes_.at(static_cast<std::size_t>(element)).parent;
}

std::vector<FixtureTree::Element> FixtureTree::children(Element element) const
{
    return nodes_.at(static_cast<std::size_t>(element)).children;
}

std::optional<QRectF> FixtureTree::frame(Element element) const
{
    ++frameReads_;
    return nodes_.at(static_cast<std::size_t>(element)).frame;
}

bool FixtureTree::isSame(Element element, Element other) const
{
    return element == other;
}

std::optional<QString> FixtureTree::text(Element element, const QString&) const
{
    return nodes_.at(static_cast<std::size_t>(element)).text;
}

std::optional<QString> FixtureTree::title(Element element) const
{
    return nodes_.at(static_cast<std::size_t>(element)).title;
}

bool FixtureTree::holdsSecureContent(Element element) const
{
    return nodes_.at(static_cast<std::size_t>(element)).holdsSecureContent;
}

QStringList FixtureTree::labels(Element element) const
{
    return nodes_.at(static_cast<std::size_t>(element)).labels;
}

std::optional<QString> FixtureTree::value(Element element) const
{
    return nodes_.at(static_cast<std::size_t>(element)).text;
}

int FixtureTree::frameReads() const
{
    return frameReads_;
}
