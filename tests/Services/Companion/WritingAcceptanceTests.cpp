#include "Services/Companion/WritingAcceptance.h"

#include <gtest/gtest.h>

namespace {

const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

class WritingAcceptanceTest : public ::testing::Test {
public:
    WritingAcceptance::Delivery recorder()
    {
        return [this](WritingDraft draft) { delivered.push_back(std::move(draft)); };
    }

    WritingDraft field {"Hi Ann, ", start};
    WritingAcceptedSpan span {QUuid::createUuid(), "I will call you.", "Hi Ann, ", ""};
    std::vector<WritingDraft> delivered;
};

TEST_F(WritingAcceptanceTest, AMessageDeliveredDuringThePasteWaitsForItsOutcome)
{
    struct Case {
        const char* name;
        WritingInsertionResult result;
        bool withSpan;
        std::vector<WritingDraft::Taken> taken;
        std::vector<WritingDraft::Excluded> excluded;
    };
    const QString pasted = "call you.";
    const std::vector<Case> cases = {
        {"inserted with a span",
         WritingInsertionResult::inserted,
         true,
         {{span.id, span.text, span.before, span.after}},
         {}},
        {"inserted without a span", WritingInsertionResult::inserted, false, {}, {{pasted, true, std::nullopt}}},
        {"uncertain", WritingInsertionResult::uncertain, true, {}, {{pasted, true, span.id}}},
        {"uncertain without a span", WritingInsertionResult::uncertain, false, {}, {{pasted, true, std::nullopt}}},
        {"not attempted", WritingInsertionResult::notAttempted, true, {}, {}},
        {"submitted", WritingInsertionResult::submitted, true, {}, {}},
    };
    for (const Case& test : cases) {
        delivered.clear();
        WritingDraft current = field;
        WritingAcceptance acceptance(current.generation, pasted, test.withSpan ? std::optional(span) : std::nullopt);

        ASSERT_TRUE(acceptance.hold(current, recorder())) << test.name;
        EXPECT_TRUE(delivered.empty()) << test.name;
        acceptance.settle(test.result, current);

        ASSERT_EQ(delivered.size(), 1U) << test.name;
        for (const WritingDraft* draft : {&delivered[0], &current}) {
            EXPECT_EQ(draft->taken, test.taken) << test.name;
            EXPECT_EQ(draft->excluded, test.excluded) << test.name;
        }
    }
}

TEST_F(WritingAcceptanceTest, ARestartedDraftIsNotHeldOrChanged)
{
    WritingAcceptance acceptance(field.generation, "call you.", span);
    field.restart("", start);

    EXPECT_FALSE(acceptance.hold(field, recorder()));
    acceptance.settle(WritingInsertionResult::inserted, field);
    EXPECT_TRUE(field.taken.empty());
}

TEST_F(WritingAcceptanceTest, CancellingDropsHeldDeliveriesAndEndsTheAcceptance)
{
    WritingAcceptance acceptance(field.generation, "call you.", span);
    ASSERT_TRUE(acceptance.hold(field, recorder()));

    acceptance.cancel();
    acceptance.settle(WritingInsertionResult::inserted, field);

    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(field.taken.empty());
    EXPECT_FALSE(acceptance.hold(field, recorder()));
}

TEST_F(WritingAcceptanceTest, SettlingTwiceAppliesTheResultOnce)
{
    WritingAcceptance acceptance(field.generation, "call you.", std::nullopt);
    acceptance.settle(WritingInsertionResult::inserted, field);
    acceptance.settle(WritingInsertionResult::inserted, field);

    EXPECT_EQ(field.excluded.size(), 1U);
    EXPECT_FALSE(acceptance.hold(field, recorder()));
}

}
