#include "FixtureTree.h"

#include "Platform/AtSpi/AtSpiRole.h"
#include "Platform/AtSpi/AtSpiRoleTable.h"
#include "Services/Fields/NearbyText.h"

#include <gtest/gtest.h>

namespace {

using Node = FixtureTree::Node;

// The field: 400 wide and 100 high, its top at y 1000.
const QRectF fieldFrame(100, 1000, 400, 100);

QRectF lineAt(qreal top, qreal height = 20)
{
    return QRectF(100, top, 400, height);
}

Node titled(const QString& role, const QString& title, QRectF frame)
{
    Node node = elementNode(role, frame);
    node.title = title;
    return node;
}

Node field()
{
    Node node = elementNode(QStringLiteral("AXTextArea"), fieldFrame);
    node.text = QStringLiteral("what the user writes");
    return node;
}

std::optional<QString> readNearby(
    const FixtureTree& tree, FixtureTree::Element element, qsizetype limit = 6000, qsizetype maximumElements = 1500,
    std::function<bool()> hasTime = [] { return true; })
{
    return NearbyText::read(element, tree, limit, maximumElements, std::move(hasTime));
}

}

TEST(NearbyText, JoinSpacesWordsButNotPunctuationOrBrackets)
{
    struct Case {
        QStringList parts;
        QString joined;
    };
    const std::vector<Case> cases = {
        {{"Read the", "guide", "."}, "Read the guide."},
        {{"(", "see", "page", ")"}, "(see page)"},
        {{"Ann", ",", "Bo", "…"}, "Ann, Bo…"},
        {{"\u201C", "quoted", "\u201D"}, "\u201Cquoted\u201D"},
        {{"#", "general"}, "#general"},
        {{"ends ", "starts"}, "ends starts"},
        {{"a", "", "b"}, "a b"},
        {{"😀", "😀"}, "😀 😀"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearbyText::join(c.parts), c.joined) << c.parts.join('|').toStdString();
    }
}

TEST(NearbyText, FieldWithoutAUsableRectangleGivesNothing)
{
    for (const std::optional<QRectF>& frame :
         {std::optional<QRectF>(), std::optional<QRectF>(QRectF(100, 1000, 0, 100))}) {
        FixtureTree tree;
        const auto root = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
        tree.add(root, staticTextNode(QStringLiteral("Hello"), lineAt(900)));
        Node withoutFrame = field();
        withoutFrame.frame = frame;
        EXPECT_EQ(readNearby(tree, tree.add(root, withoutFrame)), std::nullopt);
    }
}

TEST(NearbyText, ConversationAboveTheInputReadsTopToBottom)
{
    FixtureTree tree;
    const auto window = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
    tree.add(window, staticTextNode(QStringLiteral("Team chat"), lineAt(20)));
    const auto conversation = tree.add(window, groupNode(QRectF(100, 100, 400, 880)));
    const std::vector<std::pair<QString, qreal>> messages = {
        {"Hi Ann", 100}, {"Lunch today?", 300}, {"Sure, at noon", 500}};
    for (const auto& [text, top] : messages) {
        const auto message = tree.add(conversation, groupNode(lineAt(top, 60)));
        tree.add(message, staticTextNode(text, lineAt(top)));
    }
    const auto input = tree.add(conversation, field());
    tree.add(conversation, staticTextNode(QStringLiteral("Beside the field's top"), QRectF(520, 1000, 100, 20)));
    tree.add(conversation, staticTextNode(QStringLiteral("Below the field"), lineAt(1120)));

    EXPECT_EQ(readNearby(tree, input),
              QStringLiteral("Team chat\nHi Ann\nLunch today?\nSure, at noon\nBeside the field's top"));
}

TEST(NearbyText, OnlyElementsInTheBandAboveTheFieldAreEntered)
{
    struct Case {
        const char* name;
        QRectF frame;
        bool isRead;
    };
    // Each container holds a text that would be read on its own.
    const std::vector<Case> containers = {
        {"top one point above the field's bottom", QRectF(100, 1099, 400, 10), true},
        {"top at the field's bottom", QRectF(100, 1100, 400, 10), false},
        {"bottom 1399 above the field's top", QRectF(100, -499, 400, 100), true},
        {"bottom 1400 above the field's top", QRectF(100, -500, 400, 100), false},
        {"right edge 160 left of the field", QRectF(-200, 900, 140, 20), true},
        {"right edge 161 left of the field", QRectF(-200, 900, 139, 20), false},
        {"left edge 160 right of the field", QRectF(660, 900, 100, 20), true},
        {"left edge 161 right of the field", QRectF(661, 900, 100, 20), false},
        {"no width", QRectF(100, 900, 0, 20), false},
    };
    for (const Case& c : containers) {
        FixtureTree tree;
        const auto root = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
        const auto container = tree.add(root, groupNode(c.frame));
        const auto row = tree.add(container, groupNode(lineAt(900)));
        tree.add(row, staticTextNode(QStringLiteral("inside"), lineAt(900)));
        EXPECT_EQ(readNearby(tree, tree.add(root, field())), c.isRead ? QStringLiteral("inside") : QString()) << c.name;
    }

    // A text leaf reached on its own is read while its bottom is at most 24 below the field's top.
    const std::vector<Case> leaves = {
        {"bottom 24 below the field's top", lineAt(1004), true},
        {"bottom 25 below the field's top", lineAt(1005), false},
    };
    for (const Case& c : leaves) {
        FixtureTree tree;
        const auto root = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
        tree.add(root, staticTextNode(QStringLiteral("leaf"), c.frame));
        EXPECT_EQ(readNearby(tree, tree.add(root, field())), c.isRead ? QStringLiteral("leaf") : QString()) << c.name;
    }
}

TEST(NearbyText, InlinePiecesOfAParagraphMakeOneLine)
{
    FixtureTree tree;
    const auto root = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));

    const auto paragraph = tree.add(root, groupNode(lineAt(800)));
    tree.add(paragraph, staticTextNode(QStringLiteral("Read the "), lineAt(800)));
    Node styled = groupNode(lineAt(800));
    styled.subrole = QStringLiteral("AXTextStyleGroup");
    const auto emphasis = tree.add(paragraph, styled);
    tree.add(emphasis, staticTextNode(QStringLiteral("short"), lineAt(800)));
    const auto link = tree.add(paragraph, elementNode(QStringLiteral("AXLink"), lineAt(800)));
    tree.add(link, staticTextNode(QStringLiteral("guide"), lineAt(800)));
    tree.add(paragraph, staticTextNode(QStringLiteral("."), lineAt(800)));

    // Titles alone make no line; beside text they are read.
    const auto navigation = tree.add(root, groupNode(lineAt(850)));
    tree.add(navigation, titled(QStringLiteral("AXLink"), QStringLiteral("Home"), lineAt(850)));
    tree.add(navigation, titled(QStringLiteral("AXPopUpButton"), QStringLiteral("Menu"), lineAt(850)));
    const auto sorting = tree.add(root, groupNode(lineAt(900)));
    tree.add(sorting, staticTextNode(QStringLiteral("Sort by"), lineAt(900)));
    tree.add(sorting, titled(QStringLiteral("AXPopUpButton"), QStringLiteral("Date"), lineAt(900)));

    EXPECT_EQ(readNearby(tree, tree.add(root, field())), QStringLiteral("Read the short guide.\nSort by Date"));
}

TEST(NearbyText, ALineOfAContainerReachingBelowTheFieldNeedsItsFirstTextAbove)
{
    FixtureTree tree;
    const auto root = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
    const auto tall = tree.add(root, groupNode(QRectF(100, 700, 400, 500)));
    tree.add(tall, staticTextNode(QStringLiteral("above"), lineAt(800)));
    tree.add(tall, staticTextNode(QStringLiteral("beside"), lineAt(1060)));
    tree.add(tall, groupNode(lineAt(900))); // ends the line
    tree.add(tall, staticTextNode(QStringLiteral("below"), lineAt(1060)));
    tree.add(tall, staticTextNode(QStringLiteral("again"), lineAt(800)));

    // Walked backwards, each line's pieces are gathered last first: "beside" places the first
    // line, which is dropped, and "again" the second, which is kept.
    EXPECT_EQ(readNearby(tree, tree.add(root, field())), QStringLiteral("below again"));
}

TEST(NearbyText, RepeatedLinesInARowAreReadOnce)
{
    FixtureTree tree;
    const auto root = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
    for (const char* text : {"Alice", "Alice", "Bob", "Alice"}) {
        tree.add(root, staticTextNode(QString::fromUtf8(text), lineAt(900)));
    }
    EXPECT_EQ(readNearby(tree, tree.add(root, field())), QStringLiteral("Alice\nBob\nAlice"));
}

TEST(NearbyText, SecureElementsAreSkippedAndASecureAncestorEndsTheWalk)
{
    Node byRole = groupNode(lineAt(900));
    byRole.role = QStringLiteral("AXSECUREField");
    Node bySubrole = groupNode(lineAt(900));
    bySubrole.subrole = QStringLiteral("AXSecureTextField");
    Node byContent = groupNode(lineAt(900));
    byContent.holdsSecureContent = true;
    for (const Node& secure : {byRole, bySubrole, byContent}) {
        FixtureTree tree;
        const auto root = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
        tree.add(root, staticTextNode(QStringLiteral("visible"), lineAt(850)));
        const auto container = tree.add(root, secure);
        tree.add(container, staticTextNode(QStringLiteral("secret"), lineAt(900)));
        EXPECT_EQ(readNearby(tree, tree.add(root, field())), QStringLiteral("visible")) << secure.role.toStdString();

        FixtureTree enclosed;
        const auto outer = enclosed.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
        enclosed.add(outer, staticTextNode(QStringLiteral("outside"), lineAt(850)));
        const auto ancestor = enclosed.add(outer, secure);
        enclosed.add(ancestor, staticTextNode(QStringLiteral("secret"), lineAt(900)));
        EXPECT_EQ(readNearby(enclosed, enclosed.add(ancestor, field())), QString()) << secure.role.toStdString();
    }
}

TEST(NearbyText, FieldMissingFromItsParentsChildrenReadsTheLast48AsBefore)
{
    FixtureTree tree;
    const auto root = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
    QStringList expected;
    for (int index = 1; index <= 50; ++index) {
        const QString text = QStringLiteral("line %1").arg(index);
        tree.add(root, staticTextNode(text, lineAt(400 + index * 10)));
        if (index > 2) {
            expected.append(text);
        }
    }
    const auto input = tree.add(root, field());
    tree.node(root).children.pop_back();
    EXPECT_EQ(readNearby(tree, input), expected.join('\n'));
}

TEST(NearbyText, CyclesInTheTreeEndTheWalk)
{
    FixtureTree tree;
    const auto root = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
    const auto section = tree.add(root, groupNode(QRectF(100, 800, 400, 100)));
    tree.add(section, staticTextNode(QStringLiteral("A"), lineAt(800)));
    const auto inner = tree.add(section, groupNode(lineAt(850, 40)));
    tree.add(inner, staticTextNode(QStringLiteral("B"), lineAt(850)));
    tree.node(inner).children.push_back(section); // lists its own parent
    tree.node(section).children.push_back(root); // lists the field's parent
    const auto input = tree.add(root, field());
    EXPECT_EQ(readNearby(tree, input), QStringLiteral("A\nB"));

    // A loop longer than the levels compared is ended by the element budget.
    FixtureTree chain;
    const auto top = chain.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
    auto link = chain.add(top, groupNode(lineAt(900)));
    const auto first = link;
    for (int level = 0; level < 6; ++level) {
        link = chain.add(link, groupNode(lineAt(900)));
    }
    chain.node(link).children.push_back(first);
    EXPECT_EQ(readNearby(chain, chain.add(top, field()), 6000, 300), QString());
    EXPECT_LE(chain.frameReads(), 310);
}

TEST(NearbyText, CharacterBudgetStopsAfterTheLineThatCrossesIt)
{
    FixtureTree tree;
    const auto root = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
    const auto history = tree.add(root, groupNode(QRectF(100, 0, 400, 990)));
    for (int index = 1; index <= 70; ++index) {
        const auto row = tree.add(history, groupNode(lineAt(index * 10, 10)));
        const QString text =
            QStringLiteral("%1 ").arg(index, 2, 10, QLatin1Char('0')).leftJustified(150, QLatin1Char('x'));
        tree.add(row, staticTextNode(text, lineAt(index * 10, 10)));
    }
    const auto read = readNearby(tree, tree.add(root, field()));
    ASSERT_TRUE(read.has_value());
    const QStringList lines = read->split('\n');
    // 39 lines of 151 counted characters stay under 6000; the 40th crosses it and stays whole.
    ASSERT_EQ(lines.size(), 40);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("31 ")));
    EXPECT_EQ(lines.first().size(), 150);
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("70 ")));
}

TEST(NearbyText, NoTimeGivesEmptyTextForAPlacedField)
{
    FixtureTree tree;
    const auto root = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1200)));
    tree.add(root, staticTextNode(QStringLiteral("Hello"), lineAt(900)));
    EXPECT_EQ(readNearby(tree, tree.add(root, field()), 6000, 1500, [] { return false; }), QString());
}

TEST(NearbyText, BrowserParagraphsReadOnceWithTheirLinksText)
{
    // A page as a browser shows it over AT-SPI, named by the role table: a paragraph's text holds
    // its links' text in place of their embedding characters, and the links are its children.
    const auto fromFacts = [](AtSpiRole role, std::initializer_list<AtSpiState> states, QRectF frame,
                              const std::optional<QString>& text = std::nullopt) {
        AtSpiObjectFacts facts;
        facts.role = static_cast<quint32>(role);
        for (const AtSpiState state : states) {
            facts.states |= quint64(1) << static_cast<quint32>(state);
        }
        facts.hasText = true;
        const AccessibilityRole named = AtSpiRoleTable::roleOf(facts);
        Node node = elementNode(named.role, frame);
        node.subrole = named.subrole;
        node.text = text;
        return node;
    };
    FixtureTree tree;
    const auto document = tree.add(std::nullopt, fromFacts(AtSpiRole::documentWeb, {}, QRectF(0, 0, 800, 1200)));
    tree.add(document, fromFacts(AtSpiRole::heading, {}, lineAt(100), QStringLiteral("Release 2.0")));
    const auto first = tree.add(
        document,
        fromFacts(AtSpiRole::paragraph, {}, lineAt(200, 40), QStringLiteral("See the release notes for details.")));
    tree.add(first, fromFacts(AtSpiRole::link, {}, QRectF(160, 200, 120, 20), QStringLiteral("release notes")));
    tree.add(document, fromFacts(AtSpiRole::paragraph, {}, lineAt(300), QStringLiteral("Thanks to everyone.")));
    const auto form = tree.add(document, fromFacts(AtSpiRole::section, {}, QRectF(100, 900, 400, 200)));
    tree.add(form, fromFacts(AtSpiRole::label, {}, lineAt(900), QStringLiteral("Your comment")));
    tree.add(form, fromFacts(AtSpiRole::passwordText, {AtSpiState::editable}, lineAt(940), QStringLiteral("hunter2")));
    const auto comment =
        tree.add(form, fromFacts(AtSpiRole::entry, {AtSpiState::editable, AtSpiState::multiLine}, fieldFrame));
    ASSERT_EQ(tree.role(comment), QStringLiteral("AXTextArea"));

    EXPECT_EQ(readNearby(tree, comment),
              QStringLiteral("Release 2.0\nSee the release notes for details.\nThanks to everyone.\nYour comment"));
}
