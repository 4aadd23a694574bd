#include "Services/Fields/TextCaret.h"

#include <gtest/gtest.h>

namespace {

// An in-memory caret tree: elements are indices into a list of nodes.
class CaretFixture {
public:
    using Element = int;

    struct Node {
        QString role;
        bool isFocused = false;
        std::vector<Element> shared;
        std::optional<TextRange> selection;
        std::optional<TextRange> visible;
        std::vector<Element> children;
    };

    Element add(std::optional<Element> parent, Node node)
    {
        nodes_.push_back(std::move(node));
        const Element element = Element(nodes_.size() - 1);
        if (parent) {
            nodes_[std::size_t(*parent)].children.push_back(element);
        }
        return element;
    }

    QString role(Element element) const
    {
        ++roleReads_;
        return at(element).role;
    }
    std::vector<Element> children(Element element) const { return at(element).children; }
    bool isFocused(Element element) const { return at(element).isFocused; }
    std::vector<Element> sharedTextElements(Element element) const { return at(element).shared; }
    std::optional<TextRange> selection(Element element) const { return at(element).selection; }
    std::optional<TextRange> visibleCharacters(Element element) const { return at(element).visible; }
    bool isSame(Element element, Element other) const { return element == other; }

    int roleReads() const { return roleReads_; }

private:
    const Node& at(Element element) const { return nodes_.at(std::size_t(element)); }

    std::vector<Node> nodes_;
    mutable int roleReads_ = 0;
};

CaretFixture::Node node(QString role, bool isFocused = false, std::vector<int> shared = {},
                        std::optional<TextRange> selection = std::nullopt,
                        std::optional<TextRange> visible = std::nullopt)
{
    return CaretFixture::Node {std::move(role), isFocused, std::move(shared), selection, visible, {}};
}

const QString group = QStringLiteral("AXGroup");
const QString textArea = QStringLiteral("AXTextArea");

}

TEST(TextCaretTest, AFocusedTextAreaInsideAGroupHoldsTheCaret)
{
    CaretFixture tree;
    const int container = tree.add(std::nullopt, node(group));
    const int inner = tree.add(container, node(group));
    tree.add(inner, node(QStringLiteral("AXStaticText")));
    const int area = tree.add(inner, node(textArea, true));
    EXPECT_EQ(TextCaret::holder(container, tree), area);
    // Only containers are searched.
    EXPECT_EQ(TextCaret::holder(area, tree), std::nullopt);
}

TEST(TextCaretTest, AnUnfocusedTextAreaWithoutSharedTextIsNeverChosen)
{
    CaretFixture tree;
    const int container = tree.add(std::nullopt, node(group));
    tree.add(container, node(textArea, false, {}, TextRange {3, 0}));
    EXPECT_EQ(TextCaret::holder(container, tree), std::nullopt);
}

TEST(TextCaretTest, OfViewsSharingOneTextTheOneShowingTheCaretIsChosen)
{
    // Views A (element 1) and B (element 2) share one text; A is reached first. A's selection lies
    // outside what it shows, B's inside.
    CaretFixture views;
    const int top = views.add(std::nullopt, node(group));
    views.add(top, node(textArea, false, {2}, TextRange {500, 0}, TextRange {0, 100}));
    const int second = views.add(top, node(textArea, false, {1}, TextRange {500, 0}, TextRange {450, 100}));
    EXPECT_EQ(TextCaret::holder(top, views), second);

    // Neither shows the caret: both are seen when A is examined, and B is skipped when reached.
    CaretFixture hidden;
    const int root = hidden.add(std::nullopt, node(group));
    hidden.add(root, node(textArea, false, {2}, TextRange {500, 0}, TextRange {0, 100}));
    hidden.add(root, node(textArea, false, {1}, TextRange {900, 0}, TextRange {0, 100}));
    EXPECT_EQ(TextCaret::holder(root, hidden), std::nullopt);
}

TEST(TextCaretTest, TheSearchStopsAtItsDepthAndEntryBounds)
{
    // Containers nested eleven deep: the focused area at depth 10 is found, at depth 11 it is not.
    for (const int depth : {10, 11}) {
        SCOPED_TRACE(depth);
        CaretFixture tree;
        int parent = tree.add(std::nullopt, node(group));
        const int root = parent;
        for (int level = 1; level < depth; ++level) {
            parent = tree.add(parent, node(group));
        }
        const int area = tree.add(parent, node(textArea, true));
        EXPECT_EQ(TextCaret::holder(root, tree), depth == 10 ? std::optional<int>(area) : std::nullopt);
    }

    // 200 plain children before the field: the search gives up after 160 entries.
    CaretFixture wide;
    const int root = wide.add(std::nullopt, node(group));
    for (int index = 0; index < 200; ++index) {
        wide.add(root, node(QStringLiteral("AXButton")));
    }
    wide.add(root, node(textArea, true));
    EXPECT_EQ(TextCaret::holder(root, wide), std::nullopt);
    EXPECT_EQ(wide.roleReads(), 1 + 159);
}

TEST(TextCaretTest, TheInsertionPointShowsWhenTheSelectionStartsInTheVisibleCharacters)
{
    struct Case {
        const char* name;
        std::optional<TextRange> selection;
        std::optional<TextRange> visible;
        bool shows;
    };
    const Case cases[] = {
        {"no selection", std::nullopt, TextRange {0, 10}, false},
        {"nothing said of what is visible", TextRange {40, 0}, std::nullopt, true},
        {"before the visible text", TextRange {4, 0}, TextRange {5, 10}, false},
        {"at the visible end", TextRange {15, 3}, TextRange {5, 10}, true},
        {"past the visible end", TextRange {16, 0}, TextRange {5, 10}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CaretFixture tree;
        const int area = tree.add(std::nullopt, node(textArea, false, {}, test.selection, test.visible));
        EXPECT_EQ(TextCaret::showsInsertionPoint(area, tree), test.shows);
    }
}
