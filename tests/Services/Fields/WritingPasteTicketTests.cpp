#include "Services/Fields/WritingPasteTicket.h"

#include "TextFieldStub.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct TicketCase {
    const char* name;
    std::function<void(TextFieldStub&, WritingPasteTicket&, quint64& revision, bool& watches)> change;
    bool matches;
};

}

TEST(WritingPasteTicketTest, MatchesOnlyAnUntouchedFieldInTheStateTheTextWasOfferedFor)
{
    const std::vector<TicketCase> cases {
        {"unchanged", [](auto&, auto&, auto&, auto&) {}, true},
        {"input not watched", [](auto&, auto&, auto&, bool& watches) { watches = false; }, false},
        {"a key was typed", [](auto&, auto&, quint64& revision, auto&) { ++revision; }, false},
        {"another field",
         [](auto&, WritingPasteTicket& ticket, auto&, auto&) { ticket.target = std::make_shared<TextFieldStub>(); },
         false},
        {"protected now", [](TextFieldStub& field, auto&, auto&, auto&) { field.protectedContent = true; }, false},
        {"no longer editable", [](TextFieldStub& field, auto&, auto&, auto&) { field.editable = false; }, false},
        {"editability unknown", [](TextFieldStub& field, auto&, auto&, auto&) { field.editable.reset(); }, true},
        {"selection moved",
         [](TextFieldStub& field, auto&, auto&, auto&) {
             field.selection = TextRange {2, 0};
         },
         false},
        {"selection unreadable", [](TextFieldStub& field, auto&, auto&, auto&) { field.selection.reset(); }, false},
        {"count changed", [](TextFieldStub& field, auto&, auto&, auto&) { field.reportedCount = qsizetype(13); },
         false},
        {"anchor text changed",
         [](TextFieldStub& field, auto&, auto&, auto&) { field.content = QStringLiteral("Dear Bob, hi"); }, false},
        {"empty anchor range needs an empty anchor",
         [](auto&, WritingPasteTicket& ticket, auto&, auto&) {
             ticket.anchorRange = TextRange {3, 0};
         },
         false},
    };
    for (const TicketCase& example : cases) {
        auto field = std::make_shared<TextFieldStub>();
        field->content = QStringLiteral("Dear Ann, hi");
        field->selection = TextRange {12, 0};
        WritingPasteTicket ticket {field, 7, TextRange {12, 0}, 12, TextRange {0, 8}, QStringLiteral("Dear Ann")};
        quint64 revision = 7;
        bool watches = true;
        example.change(*field, ticket, revision, watches);
        EXPECT_EQ(ticket.matches(*field, revision, watches), example.matches) << example.name;
    }
}

TEST(WritingPasteTicketTest, AnEmptyAnchorMatchesWithoutReadingText)
{
    auto field = std::make_shared<TextFieldStub>();
    field->content = QStringLiteral("abc");
    field->selection = TextRange {3, 0};
    const WritingPasteTicket ticket {field, 1, TextRange {3, 0}, 3, TextRange {0, 0}, QString()};
    EXPECT_TRUE(ticket.matches(*field, 1, true));
    EXPECT_EQ(field->textReads, 0);
}
