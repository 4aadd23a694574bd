#include "FieldObservationHarness.h"

#include <gtest/gtest.h>

namespace {

// The user wrote `text` in the harness's field, then moved to another field.
std::shared_ptr<ObservedFieldFake> writeAndLeave(FieldObservationHarness& harness, const QString& text)
{
    const std::shared_ptr<ObservedFieldFake> written = harness.field;
    harness.tickAfter(0.6);
    written->type(text);
    harness.tickAfter(0.6);
    harness.tickAfter(0.6);
    harness.field = std::make_shared<ObservedFieldFake>();
    return written;
}

}

TEST(WritingObservationLeaveTest, AnUntouchedFieldIsDroppedWithoutAskingIt)
{
    FieldObservationHarness harness;
    const std::shared_ptr<ObservedFieldFake> first = harness.field;
    harness.tickAfter(0.6);
    harness.field = std::make_shared<ObservedFieldFake>();
    harness.tickAfter(0.6);
    EXPECT_EQ(harness.observation.entries().size(), 1u);
    EXPECT_EQ(first->goneTests, 0);
    EXPECT_TRUE(harness.messages.empty());
}

TEST(WritingObservationLeaveTest, AClosedFieldIsDeliveredAtItsNextGoneTestAtLeastThreeSecondsApart)
{
    FieldObservationHarness harness;
    const auto written = writeAndLeave(harness, QStringLiteral("See you at the station at noon"));
    harness.tickAfter(0.6);
    EXPECT_EQ(written->goneTests, 0);
    harness.tickAfter(1.2);
    EXPECT_EQ(written->goneTests, 1);
    written->gone = true;
    harness.tickAfter(2.9);
    EXPECT_EQ(written->goneTests, 1);
    EXPECT_TRUE(harness.messages.empty());
    harness.tickAfter(0.1);
    EXPECT_EQ(written->goneTests, 2);
    ASSERT_EQ(harness.messages.size(), 1u);
    EXPECT_EQ(harness.messages[0].written, QStringLiteral("See you at the station at noon"));
    EXPECT_EQ(harness.observation.entries().size(), 1u);
}

TEST(WritingObservationLeaveTest, AFieldLeftOpenIsFinishedAfterTenIdleMinutesAndAPinnedOneRestarts)
{
    for (const bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "pinned" : "not pinned");
        FieldObservationHarness harness;
        writeAndLeave(harness, QStringLiteral("The draft of the long report"));
        const QUuid id = harness.observation.entries().at(0)->id;
        if (pinned) {
            harness.observation.pin({id});
        }
        // The text last changed 0.6 s before now.
        harness.tickAfter(599.3);
        EXPECT_TRUE(harness.messages.empty());
        harness.tickAfter(0.2);
        ASSERT_EQ(harness.messages.size(), 1u);
        const bool kept = std::any_of(harness.observation.entries().begin(), harness.observation.entries().end(),
                                      [&](const auto& entry) { return entry->id == id; });
        EXPECT_EQ(kept, pinned);
    }
}

TEST(WritingObservationLeaveTest, APinnedUntouchedFieldStaysUntilItIsGone)
{
    FieldObservationHarness harness;
    const std::shared_ptr<ObservedFieldFake> first = harness.field;
    harness.tickAfter(0.6);
    harness.observation.pin({harness.observation.entries().at(0)->id});
    harness.field = std::make_shared<ObservedFieldFake>();
    harness.tickAfter(3);
    EXPECT_EQ(harness.observation.entries().size(), 2u);
    first->gone = true;
    harness.tickAfter(3);
    EXPECT_EQ(harness.observation.entries().size(), 1u);
    EXPECT_TRUE(harness.messages.empty());
}

TEST(WritingObservationLeaveTest, MessagesNeedTwoWordsInChatsAndFourElsewhere)
{
    struct Case {
        InterfaceSurface kind;
        QString text;
        bool delivered;
    };
    const std::vector<Case> cases {
        {InterfaceSurface::chat, QStringLiteral("Sounds good"), true},
        {InterfaceSurface::chat, QStringLiteral("Okay"), false},
        {InterfaceSurface::document, QStringLiteral("Three words here"), false},
        {InterfaceSurface::document, QStringLiteral("Four words are here"), true},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.text.toStdString());
        FieldObservationHarness harness;
        harness.field->kind = example.kind;
        const auto written = writeAndLeave(harness, example.text);
        written->gone = true;
        harness.tickAfter(3);
        EXPECT_EQ(harness.messages.size(), example.delivered ? 1u : 0u);
    }
}

TEST(WritingObservationLeaveTest, ADeliveryHeldByAPasteRunsWhenItSettlesUnlessAcceptancesWereCancelled)
{
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "settled");
        FieldObservationHarness harness;
        const auto written = writeAndLeave(harness, QStringLiteral("Lunch at one works for me"));
        const auto entry = harness.observation.entries().at(0);
        auto acceptance = std::make_shared<WritingAcceptance>(entry->draft.generation, QString(), std::nullopt);
        harness.observation.inFlight()[entry->id] = acceptance;
        WritingDraft draft = entry->draft;
        written->gone = true;
        harness.tickAfter(3);
        EXPECT_TRUE(harness.messages.empty());
        if (cancelled) {
            harness.observation.cancelAcceptances();
        }
        acceptance->settle(WritingInsertionResult::inserted, draft);
        EXPECT_EQ(harness.messages.size(), cancelled ? 0u : 1u);
    }
}
