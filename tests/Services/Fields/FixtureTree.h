#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// An in-memory element tree for the walks: elements are indices into a list of nodes. Parent and
// children are kept apart, as an app may report them, so a test can build cycles and children
// that do not list their parent. Counts the elements whose frame was read.
class FixtureTree {
public:
    using Element = int;

    struct Node {
        QString role;
        std::optional<QRectF> frame;
        std::optional<QString> text; // what `text` and `value` answer
        std::optional<QString> subrole;
        std::optional<QString> title;
        QStringList labels;
        bool holdsSecureContent = false;
        std::optional<Element> parent;
        std::vector<Element> children;
    };

    // Adds the node as the last child of `parent` (if any) and answers its element.
    Element add(std::optional<Element> parent, Node node);
    Node& node(Element element);

    QString role(Element element) const;
    std::optional<QString> subrole(Element element) const;
    std::optional<Element> parent(Element element) const;
    std::vector<Element> children(Element element) const;
    std::optional<QRectF> frame(Element element) const;
    bool isSame(Element element, Element other) const;
    std::optional<QString> text(Element element, const QString& role) const;
    std::optional<QString> title(Element element) const;
    bool holdsSecureContent(Element element) const;
    QStringList labels(Element element) const;
    std::optional<QString> value(Element element) const;

    int frameReads() const;

private:
    std::vector<Node> nodes_;
    mutable int frameReads_ = 0;
};

// Nodes as the walks' tests build them: an element of a role in a frame, static text, a group.
inline FixtureTree::Node elementNode(const QString& role, QRectF frame)
{
    FixtureTree::Node node;
    node.role = role;
    node.frame = frame;
    return node;
}

inline FixtureTree::Node staticTextNode(const QString& text, QRectF frame)
{
    FixtureTree::Node node = elementNode(QStringLiteral("AXStaticText"), frame);
    node.text = text;
    return node;
}

inline FixtureTree::Node groupNode(QRectF frame)
{
    return elementNode(QStringLiteral("AXGroup"), frame);
}
