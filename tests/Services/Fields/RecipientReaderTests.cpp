#include "FixtureTree.h"

#include "Services/Fields/RecipientReader.h"

#include <gtest/gtest.h>

namespace {

using Node = FixtureTree::Node;
using RecipientReader::Line;

// The composer's body: 600 wide, its top at y 400.
const QRectF bodyFrame(100, 400, 600, 300);

QRectF rowAt(qreal top, qreal left = 100, qreal width = 600)
{
    return QRectF(left, top, width, 20);
}

Node textField(QRectF frame, const QStringList& labels = {}, const std::optional<QString>& value = std::nullopt)
{
    Node node = elementNode(QStringLiteral("AXTextField"), frame);
    node.labels = labels;
    node.text = value;
    return node;
}

// A "To:" style label followed by a token field holding one token per name.
void addTokenLine(FixtureTree& tree, FixtureTree::Element parent, const QString& label, const QStringList& names,
                  qreal top)
{
    const auto row = tree.add(parent, groupNode(rowAt(top)));
    tree.add(row, staticTextNode(label, rowAt(top, 100, 40)));
    const auto tokens = tree.add(row, textField(rowAt(top, 150, 500)));
    for (const QString& name : names) {
        tree.add(tokens, staticTextNode(name, rowAt(top, 150, 60)));
    }
}

MessageRecipients readRecipients(
    const FixtureTree& tree, FixtureTree::Element field, std::function<bool()> hasTime = [] { return true; })
{
    return RecipientReader::read(field, tree, std::move(hasTime));
}

MessageRecipients recipients(const QStringList& to, const QStringList& copied = {})
{
    return MessageRecipients {to, copied};
}

}

TEST(RecipientReader, NamesReadDisplayNamesAddressesAndTokens)
{
    struct Case {
        QString text;
        QStringList names;
    };
    const std::vector<Case> cases = {
        {"Ann Lee <ann@example.com>, bo@example.com", {"Ann Lee"}},
        {"bo@example.com", {"bo@example.com"}},
        {"<bo@example.com>", {"bo@example.com"}},
        {"ann lee <ann@example.com>", {"ann@example.com"}},
        {"Ann Lee (Sales); Bo Ek", {"Ann Lee", "Bo Ek"}},
        {"Lee, Ann, ann@example.com, Cy Dahl", {"Lee, Ann"}},
        {"\u201CAnn Lee\u201D; ; Bo Ek", {"Ann Lee", "Bo Ek"}},
        {"Ann Lee\uFFFCBo Ek\uFFFC", {"Ann Lee", "Bo Ek"}},
        {"add people", {}},
        {"   ", {}},
        {QString(2001, QLatin1Char('A')), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecipientReader::names(c.text), c.names) << c.text.left(60).toStdString();
    }
}

TEST(RecipientReader, IsNameWantsACapitalAndNoDigitsMarkupOrControls)
{
    struct Case {
        QString text;
        bool isName;
    };
    const std::vector<Case> cases = {
        {"Ann Lee", true},
        {"ANN", true},
        {"ann Lee", true},
        {"Åse Ødegård", true},
        {"E\u0301mile", true}, // a capital written with a combining accent
        {"Ann Lee (Sales)", true},
        {"anne", false},
        {"Ann2", false},
        {"A", false},
        {"Ann One Two Three Four Five Six", false},
        {"Ann One Two Three Four Five", true},
        {"Show more", false},
        {"Add people", false},
        {"Legg til mottaker", false},
        {"Subject", false},
        {"Ann/Bo", false},
        {"+Ann", false},
        {"...", false},
        {QString(81, QLatin1Char('A')), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecipientReader::isName(c.text), c.isName) << c.text.toStdString();
    }
}

TEST(RecipientReader, LineKnowsTheLabelsOfBothHeaderLines)
{
    struct Case {
        QString label;
        bool needsColon;
        std::optional<Line> line;
    };
    const std::vector<Case> cases = {
        {"Bcc:", true, Line::copied},
        {"Empfänger:", true, Line::to},
        {"Recipients field:", true, Line::to},
        {"cc recipients", false, Line::copied},
        {"  TO :  ", true, Line::to},
        {"Til", false, Line::to},
        {"To", true, std::nullopt},
        {"To", false, Line::to},
        {"Subject:", true, std::nullopt},
        {"field", false, std::nullopt},
        {"Destinataires of the whole list:", true, std::nullopt},
        {":", true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecipientReader::line(c.label, c.needsColon), c.line) << c.label.toStdString() << " " << c.needsColon;
    }
}

TEST(RecipientReader, LabelledTextNeedsAKnownLabelAndNames)
{
    using Labelled = std::optional<std::pair<Line, QStringList>>;
    EXPECT_EQ(RecipientReader::labelledText("To: Ann Lee"), (Labelled {{Line::to, {"Ann Lee"}}}));
    EXPECT_EQ(RecipientReader::labelledText("Cc: Ann Lee; Bo Ek"), (Labelled {{Line::copied, {"Ann Lee", "Bo Ek"}}}));
    EXPECT_EQ(RecipientReader::labelledText("Subject: Hello"), std::nullopt);
    EXPECT_EQ(RecipientReader::labelledText("To: add people"), std::nullopt);
    EXPECT_EQ(RecipientReader::labelledText("No colon here"), std::nullopt);
    // The colon must come within the first 25 characters.
    EXPECT_EQ(RecipientReader::labelledText(QString(22, QLatin1Char(' ')) + "To: Ann Lee"),
              (Labelled {{Line::to, {"Ann Lee"}}}));
    EXPECT_EQ(RecipientReader::labelledText(QString(23, QLatin1Char(' ')) + "To: Ann Lee"), std::nullopt);
}

TEST(RecipientReader, MessageHeaderFieldsAboveTheBodyGiveTheRecipients)
{
    struct Layout {
        const char* name;
        std::function<void(FixtureTree&, FixtureTree::Element header)> build;
    };
    const std::vector<Layout> layouts = {
        {"labels beside token fields",
         [](FixtureTree& tree, FixtureTree::Element header) {
             addTokenLine(tree, header, "To:", {"Ann Lee", "Bo Ek <bo@example.com>"}, 100);
             addTokenLine(tree, header, "Cc:", {"Cy Dahl"}, 130);
             addTokenLine(tree, header, "Subject:", {"Lunch Plans"}, 160);
         }},
        {"fields labelled by their own title and placeholder",
         [](FixtureTree& tree, FixtureTree::Element header) {
             tree.add(header, textField(rowAt(100), {"", "To"}, "Ann Lee, Bo Ek"));
             tree.add(header, textField(rowAt(130), {"Copy recipients", "Cc recipients"}, "Cy Dahl"));
             tree.add(header, textField(rowAt(160), {"Subject"}, "Lunch Plans"));
         }},
        {"header lines shown as text",
         [](FixtureTree& tree, FixtureTree::Element header) {
             const auto lines = tree.add(header, groupNode(QRectF(100, 100, 600, 80)));
             tree.add(lines, staticTextNode("To: Ann Lee; Bo Ek", rowAt(100)));
             tree.add(lines, staticTextNode("Cc: Cy Dahl", rowAt(130)));
         }},
    };
    for (const Layout& layout : layouts) {
        FixtureTree tree;
        const auto window = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1000)));
        const auto header = tree.add(window, groupNode(QRectF(100, 100, 600, 90)));
        layout.build(tree, header);
        const auto body = tree.add(window, elementNode("AXTextArea", bodyFrame));
        EXPECT_EQ(readRecipients(tree, body), recipients({"Ann Lee", "Bo Ek"}, {"Cy Dahl"})) << layout.name;
    }
}

TEST(RecipientReader, InAThreadTheComposersOwnLineWins)
{
    for (const bool composerFirst : {false, true}) {
        FixtureTree tree;
        const auto window = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1000)));
        const auto thread = tree.add(window, groupNode(QRectF(100, 150, 600, 250)));
        const auto addEarlier = [&] { tree.add(thread, staticTextNode("To: Old Friend", rowAt(200))); };
        const auto addComposer = [&] { addTokenLine(tree, thread, "To:", {"New Friend"}, 280); };
        if (composerFirst) {
            addComposer();
            addEarlier();
        } else {
            addEarlier();
            addComposer();
        }
        const auto body = tree.add(window, elementNode("AXTextArea", bodyFrame));
        EXPECT_EQ(readRecipients(tree, body), recipients({"New Friend"})) << composerFirst;
    }

    // A copy line above the "To" line belongs to an earlier message.
    FixtureTree tree;
    const auto window = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1000)));
    addTokenLine(tree, window, "Cc:", {"Cy Dahl"}, 250);
    addTokenLine(tree, window, "To:", {"Ann Lee"}, 280);
    const auto body = tree.add(window, elementNode("AXTextArea", bodyFrame));
    EXPECT_EQ(readRecipients(tree, body), recipients({"Ann Lee"}));
}

TEST(RecipientReader, SecureElementsAreNeverRead)
{
    FixtureTree tree;
    const auto window = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1000)));
    const auto row = tree.add(window, groupNode(rowAt(300)));
    tree.add(row, staticTextNode("To:", rowAt(300, 100, 40)));
    Node password = textField(rowAt(300, 150, 500), {}, "Hunter Two");
    password.subrole = "AXSecureTextField";
    tree.add(row, password);
    Node vault = groupNode(rowAt(330));
    vault.holdsSecureContent = true;
    tree.add(tree.add(window, vault), staticTextNode("Cc: Secret Person", rowAt(330)));
    Node secureLabel = staticTextNode("To: Hidden Name", rowAt(360));
    secureLabel.role = "AXSecureStaticText";
    tree.add(window, secureLabel);
    const auto body = tree.add(window, elementNode("AXTextArea", bodyFrame));
    EXPECT_EQ(readRecipients(tree, body), recipients({}));

    // A secure ancestor ends the climb.
    FixtureTree enclosed;
    const auto outer = enclosed.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1000)));
    enclosed.add(outer, staticTextNode("To: Ann Lee", rowAt(300)));
    Node secureGroup = groupNode(QRectF(0, 350, 800, 600));
    secureGroup.subrole = "AXSecureGroup";
    const auto ancestor = enclosed.add(outer, secureGroup);
    EXPECT_EQ(readRecipients(enclosed, enclosed.add(ancestor, elementNode("AXTextArea", bodyFrame))), recipients({}));
}

TEST(RecipientReader, FieldWithoutVisibleFrameOrTimeGivesNothing)
{
    FixtureTree tree;
    const auto window = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1000)));
    tree.add(window, staticTextNode("To: Ann Lee", rowAt(300)));
    const auto flat = tree.add(window, elementNode("AXTextArea", QRectF(100, 400, 600, 0)));
    EXPECT_EQ(readRecipients(tree, flat), recipients({}));
    const auto body = tree.add(window, elementNode("AXTextArea", bodyFrame));
    EXPECT_EQ(readRecipients(tree, body, [] { return false; }), recipients({}));
    EXPECT_EQ(readRecipients(tree, body), recipients({"Ann Lee"}));
}

TEST(RecipientReader, VisibleFrameIsTheFieldClippedByItsContainers)
{
    FixtureTree tree;
    const auto window = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1000)));
    const auto elsewhere = tree.add(window, groupNode(QRectF(900, 0, 100, 100))); // no overlap: ignored
    const auto scroll = tree.add(elsewhere, elementNode("AXScrollArea", QRectF(0, 200, 800, 500)));
    const auto field = tree.add(scroll, elementNode("AXTextArea", QRectF(100, 600, 600, 800)));
    EXPECT_EQ(RecipientReader::visibleFrame(field, tree), QRectF(100, 600, 600, 100));
}

TEST(RecipientReader, TheWalkStopsAfter600InspectedElements)
{
    for (const bool labelFirst : {true, false}) {
        FixtureTree tree;
        const auto window = tree.add(std::nullopt, groupNode(QRectF(0, 0, 800, 1000)));
        if (labelFirst) {
            tree.add(window, staticTextNode("To: Early Name", rowAt(300)));
        }
        for (int index = 0; index < 700; ++index) {
            tree.add(window, groupNode(rowAt(300)));
        }
        if (!labelFirst) {
            tree.add(window, staticTextNode("To: Late Name", rowAt(300)));
        }
        const auto body = tree.add(window, elementNode("AXTextArea", bodyFrame));
        EXPECT_EQ(readRecipients(tree, body), labelFirst ? recipients({"Early Name"}) : recipients({})) << labelFirst;
        // The field and its window for the visible frame, then 600 visited elements.
        EXPECT_EQ(tree.frameReads(), 602) << labelFirst;
    }
}
