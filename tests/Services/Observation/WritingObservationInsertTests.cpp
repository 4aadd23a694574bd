#include "FieldObservationHarness.h"

#include <gtest/gtest.h>

namespace {

using Insertion = WritingObservation::Insertion;
using InsertionCase = Insertion::Case;

// A chat field followed since its first reading, caret after "Hello there".
struct FollowedField {
    FollowedField()
    {
        harness.field->type(QStringLiteral("Hello there"));
        harness.tickAfter(0.6);
        field = harness.observation.entries().at(0)->id;
    }

    std::optional<Insertion> prepare(const QString& text, const std::optional<TextRange>& range = std::nullopt,
                                     std::optional<quint64> revision = std::nullopt, bool watchesInput = true)
    {
        std::optional<Insertion> result;
        harness.observation.prepareInsertion(text, field, range, span, revision.value_or(harness.revision),
                                             watchesInput, [&](Insertion insertion) { result = insertion; });
        return result;
    }

    QUuid preparedTicket(const QString& text)
    {
        const std::optional<Insertion> insertion = prepare(text);
        EXPECT_TRUE(insertion && insertion->kind() == InsertionCase::needsPaste);
        return insertion ? insertion->ticket() : QUuid();
    }

    const WritingDraft& draft() const { return harness.observation.entries().at(0)->draft; }

    FieldObservationHarness harness;
    QUuid field;
    std::optional<WritingAcceptedSpan> span =
        WritingAcceptedSpan {QUuid::createUuid(), QStringLiteral(" Anna"), QStringLiteral("Hello there"), QString()};
};

class WritingObservationInsertTest : public testing::Test, public FollowedField { };

}

TEST_F(WritingObservationInsertTest, APasteIsBoundToTheFieldItsSelectionTheRevisionAndTheFocus)
{
    const std::optional<Insertion> insertion = prepare(QStringLiteral(" Anna"));
    ASSERT_TRUE(insertion);
    ASSERT_EQ(insertion->kind(), InsertionCase::needsPaste);
    ASSERT_EQ(harness.prepared.size(), 1U);
    const auto& prepared = harness.prepared.front();
    EXPECT_EQ(prepared.text, QStringLiteral(" Anna"));
    EXPECT_EQ(prepared.pid, 42);
    EXPECT_EQ(prepared.surface, InterfaceSurface::chat);
    EXPECT_EQ(prepared.ticket.revision, harness.revision);
    EXPECT_EQ(prepared.ticket.selection, (TextRange {11, 0}));
    EXPECT_EQ(prepared.ticket.count, 11);
    EXPECT_EQ(prepared.ticket.anchorRange, (TextRange {0, 11}));
    EXPECT_EQ(prepared.ticket.anchor, QStringLiteral("Hello there"));
    EXPECT_EQ(prepared.focus.pid, 42);
    // The field was read afresh for it.
    EXPECT_TRUE(harness.freshReads.back());

    // The paste reads the field only while suggestions may go there.
    EXPECT_TRUE(prepared.mayRead());
    harness.observation.dictationStarted();
    EXPECT_FALSE(prepared.mayRead());
}

TEST_F(WritingObservationInsertTest, ARangeIsSelectedFirstAndThePasteBoundToIt)
{
    harness.field->selectable = true;
    const std::optional<Insertion> insertion = prepare(QStringLiteral("Hi"), TextRange {0, 5});
    ASSERT_TRUE(insertion);
    EXPECT_EQ(insertion->kind(), InsertionCase::needsPaste);
    EXPECT_EQ(harness.prepared.back().ticket.selection, (TextRange {0, 5}));
    EXPECT_EQ(harness.prepared.back().ticket.anchorRange, (TextRange {0, 11}));
}

TEST_F(WritingObservationInsertTest, EveryStepThatCannotBeVouchedForRefusesTheInsertion)
{
    struct Refusal {
        Refusal(const char* name, std::function<void(FollowedField&)> arrange,
                std::optional<TextRange> range = std::nullopt, bool watchesInput = true)
            : name(name)
            , arrange(std::move(arrange))
            , range(range)
            , watchesInput(watchesInput)
        {
        }
        const char* name;
        std::function<void(FollowedField&)> arrange;
        std::optional<TextRange> range;
        bool watchesInput;
    };
    const std::vector<Refusal> refusals {
        {"a key pressed while the paste is prepared", [](auto& test) { test.harness.raiseRevisionAtRead = 0; }},
        {"a click after the ticket was made",
         [](auto& test) { test.harness.raiseRevisionAtRead = test.harness.revisionReads + 1; }},
        {"input not watched when the suggestion was taken", [](auto&) {}, std::nullopt, false},
        {"input no longer watched when the ticket is made", [](auto& test) { test.harness.watchesInput = false; }},
        {"another app in front",
         [](auto& test) {
             test.harness.front = WritingObservation::App {77, QStringLiteral("org.example.Mail"), {}};
         }},
        {"a protected field", [](auto& test) { test.harness.field->protectedContent = true; }},
        {"a different field focused",
         [](auto& test) {
             auto other = std::make_shared<ObservedFieldFake>();
             other->type(QStringLiteral("Hello there"));
             test.harness.field = other;
         }},
        {"a range that will not select", [](auto&) {}, TextRange {0, 5}},
        {"a field that says it is not editable", [](auto& test) { test.harness.field->editable = false; }},
        {"no selection reported", [](auto& test) { test.harness.field->selection = std::nullopt; }},
        {"a selection beyond the text",
         [](auto& test) {
             test.harness.field->selection = TextRange {9, 5};
         }},
        {"the anchor cannot be read", [](auto& test) { test.harness.field->unreadable = true; }},
        {"no focus to bind to", [](auto& test) { test.harness.hasFocus = false; }},
        {"observation paused by a dictation", [](auto& test) { test.harness.observation.dictationStarted(); }},
        {"an unknown field", [](auto& test) { test.field = QUuid::createUuid(); }},
    };
    for (const Refusal& refusal : refusals) {
        FollowedField test;
        refusal.arrange(test);
        const std::optional<Insertion> insertion =
            test.prepare(QStringLiteral(" Anna"), refusal.range, std::nullopt, refusal.watchesInput);
        ASSERT_TRUE(insertion) << refusal.name;
        EXPECT_EQ(insertion->kind(), InsertionCase::unavailable) << refusal.name;
        EXPECT_TRUE(test.harness.prepared.empty()) << refusal.name;
    }

    // A key press between taking the suggestion and the queue's turn arrives as no revision.
    std::optional<Insertion> movedOn;
    harness.observation.prepareInsertion(QStringLiteral(" Anna"), field, std::nullopt, span, std::nullopt, true,
                                         [&](Insertion insertion) { movedOn = insertion; });
    ASSERT_TRUE(movedOn);
    EXPECT_EQ(movedOn->kind(), InsertionCase::unavailable);
}

TEST_F(WritingObservationInsertTest, TheAnchorReachesAtMost120UnitsEachSideOfTheSelection)
{
    EXPECT_EQ(WritingObservation::anchorRange(TextRange {50, 10}, 100), (TextRange {0, 100}));
    EXPECT_EQ(WritingObservation::anchorRange(TextRange {500, 0}, 2000), (TextRange {380, 240}));
    EXPECT_EQ(WritingObservation::anchorRange(TextRange {0, 0}, 0), (TextRange {0, 0}));

    // An empty field pins the paste to its emptiness without reading any text.
    harness.field->type(QString());
    const std::optional<WritingPasteTicket> ticket = WritingObservation::ticket(harness.field, 5);
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->anchorRange, (TextRange {0, 0}));
    EXPECT_TRUE(ticket->anchor.isEmpty());
}

TEST_F(WritingObservationInsertTest, ATicketIsGoodOnceAndOnlyWhileItIsTheLatest)
{
    const QUuid first = preparedTicket(QStringLiteral(" Anna"));
    const QUuid second = preparedTicket(QStringLiteral(" Ben"));
    EXPECT_FALSE(harness.observation.startPaste(first)) << "a later insertion replaced it";
    const auto started = harness.observation.startPaste(second);
    ASSERT_TRUE(started);
    EXPECT_FALSE(harness.observation.startPaste(second)) << "pasting twice";

    // While that paste is unconfirmed, the field takes no other.
    const QUuid third = preparedTicket(QStringLiteral(" Cleo"));
    EXPECT_FALSE(harness.observation.startPaste(third));
    EXPECT_EQ(harness.observation.inFlight().at(field), started->acceptance);

    // Settled, the taken text stands as the suggestion's and the field takes the next paste.
    harness.observation.settle(*started, WritingInsertionResult::inserted);
    EXPECT_TRUE(harness.observation.inFlight().empty());
    ASSERT_EQ(draft().taken.size(), 1U);
    EXPECT_EQ(draft().taken.front().id, span->id);
    EXPECT_EQ(draft().taken.front().text, QStringLiteral(" Anna"));
    EXPECT_TRUE(harness.observation.startPaste(preparedTicket(QStringLiteral(" Dan"))));
}

TEST_F(WritingObservationInsertTest, AnUnconfirmedPasteIsSetAsideAndACancelledOneSettlesNothing)
{
    const auto uncertain = harness.observation.startPaste(preparedTicket(QStringLiteral(" Anna")));
    ASSERT_TRUE(uncertain);
    harness.observation.settle(*uncertain, WritingInsertionResult::uncertain);
    ASSERT_EQ(draft().excluded.size(), 1U);
    EXPECT_EQ(draft().excluded.front(), (WritingDraft::Excluded {QStringLiteral(" Anna"), true, span->id}));

    const auto cancelled = harness.observation.startPaste(preparedTicket(QStringLiteral(" Ben")));
    ASSERT_TRUE(cancelled);
    harness.observation.cancelAcceptances();
    harness.observation.settle(*cancelled, WritingInsertionResult::inserted);
    EXPECT_TRUE(draft().taken.empty());

    harness.observation.exclude(QStringLiteral("typed elsewhere"), false, field);
    EXPECT_EQ(draft().excluded.back(),
              (WritingDraft::Excluded {QStringLiteral("typed elsewhere"), false, std::nullopt}));
}

TEST_F(WritingObservationInsertTest, ADictationOrANewPolicyDropsThePreparedPaste)
{
    const QUuid beforeDictation = preparedTicket(QStringLiteral(" Anna"));
    harness.observation.dictationStarted();
    EXPECT_FALSE(harness.observation.startPaste(beforeDictation));
    harness.observation.dictationEnded();

    const QUuid beforePolicy = preparedTicket(QStringLiteral(" Anna"));
    harness.observation.update(WritingFollowPolicy {
        .learns = true, .suggests = true, .excludedApps = {QStringLiteral("org.example.mail")}, .excludedSites = {}});
    EXPECT_FALSE(harness.observation.startPaste(beforePolicy));
}

TEST_F(WritingObservationInsertTest, AScreenDraftWithoutAReaderIsRefused)
{
    ScreenDraftReading screen;
    screen.id = QUuid::createUuid();
    screen.target.pid = 42;
    harness.observation.setScreenDraft(screen);
    field = screen.id;
    const std::optional<Insertion> insertion = prepare(QStringLiteral("A draft"));
    ASSERT_TRUE(insertion);
    EXPECT_EQ(insertion->kind(), InsertionCase::unavailable);
    EXPECT_TRUE(harness.prepared.empty());
}
