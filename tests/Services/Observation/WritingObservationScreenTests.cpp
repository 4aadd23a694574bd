#include "FieldObservationHarness.h"

#include <gtest/gtest.h>

namespace {

const AtSpiObject otherElement {QStringLiteral(":1.5"), QStringLiteral("/org/a11y/atspi/accessible/9")};
const QRectF anchor(216, 332, 1, 18);

bool isScreenReason(const NoDraft& told)
{
    using Case = NoDraftReason::Case;
    const Case reason = told.reason.kind();
    return reason == Case::screenReadingOff || reason == Case::screenRecordingNeeded
        || reason == Case::screenDraftConsent || reason == Case::screenUnreadable;
}

// A canvas editor in front whose focused element is a scroll area without text.
void showCanvas(FieldObservationHarness& harness)
{
    harness.front = WritingObservation::App {42, QStringLiteral("org.example.Sketch"), QStringLiteral("Sketch")};
    harness.field->textInput = false;
    harness.role = QStringLiteral("AXScrollArea");
}

}

class WritingObservationScreenTest : public ::testing::Test {
protected:
    FieldObservationHarness harness {true};

    void SetUp() override { showCanvas(harness); }

    // Read three seconds ago, under the focus the field reports now unless another is given.
    ScreenDraftReading reading(std::optional<AtSpiObject> focus = std::nullopt) const
    {
        ScreenDraftReading read;
        read.id = QUuid::createUuid();
        read.authorization = QUuid::createUuid();
        read.target.pid = 42;
        read.target.focus = WritingFocus {WritingFocus::Source::application, focus.value_or(harness.focusElement), 42};
        read.target.canvas = QRectF(200, 300, 600, 400);
        read.text = QStringLiteral("Dear Anna,\nthe plans for Friday");
        read.revision = 5;
        read.read = harness.steadyNow - std::chrono::seconds(3);
        read.consent = QUuid::createUuid();
        read.insertion = ScreenDraftInsertion {QStringLiteral("the plans for Friday"), QString(),
                                               ScreenDraftInsertion::Source::confirmedScreen};
        return read;
    }

    std::vector<WritingLook> sentLooks() const
    {
        std::vector<WritingLook> sent;
        for (const auto& look : harness.looks) {
            if (look) {
                sent.push_back(*look);
            }
        }
        return sent;
    }
};

TEST_F(WritingObservationScreenTest, FocusedElementsThatAreNoPermittedCanvasAreLeftToFieldFollowing)
{
    struct Case {
        const char* name;
        std::function<void(FieldObservationHarness&)> arrange;
    };
    const std::vector<Case> cases {
        {"a text area", [](auto& each) { each.role = QStringLiteral("AXTextArea"); }},
        {"no role", [](auto& each) { each.role = std::nullopt; }},
        {"a protected canvas", [](auto& each) { each.field->protectedContent = true; }},
        {"a canvas in a web page", [](auto& each) { each.field->page.isWeb = true; }},
        {"a browser's canvas",
         [](auto& each) {
             each.front = WritingObservation::App {42, QStringLiteral("firefox"), QStringLiteral("Firefox")};
         }},
        {"suggestions off",
         [](auto& each) {
             each.observation.update(
                 WritingFollowPolicy {.learns = true, .suggests = false, .excludedApps = {}, .excludedSites = {}});
         }},
    };
    for (const Case& example : cases) {
        FieldObservationHarness each(true);
        showCanvas(each);
        example.arrange(each);
        each.drafts.last = reading();

        each.tickAfter(0.6);
        each.observation.lookNow();
        EXPECT_TRUE(each.drafts.requests.empty()) << example.name;
        EXPECT_TRUE(std::none_of(each.looks.begin(), each.looks.end(), [](const auto& look) {
            return look.has_value();
        })) << example.name;
        EXPECT_TRUE(std::none_of(each.reasons.begin(), each.reasons.end(), isScreenReason)) << example.name;
    }
}

TEST_F(WritingObservationScreenTest, AnUnaskedTickWithoutACachedReadingReadsNothing)
{
    harness.tickAfter(0.6);
    EXPECT_TRUE(harness.looks.empty());
    EXPECT_TRUE(harness.drafts.requests.empty());
    EXPECT_EQ(harness.readings, 0);
    EXPECT_EQ(harness.lastArmed(), 1.5);
}

TEST_F(WritingObservationScreenTest, AnAskIsReadOnceAndItsLookArrivesAskedAfterTheAskedWindowWouldHaveEnded)
{
    harness.observation.lookNow();
    ASSERT_EQ(harness.drafts.requests.size(), 1U);
    EXPECT_EQ(harness.drafts.requests[0].pid, 42);
    EXPECT_EQ(harness.readings, 1);
    EXPECT_EQ(harness.lastArmed(), 0.25);

    harness.tickAfter(0.25);
    harness.tickAfter(0.25);
    EXPECT_EQ(harness.drafts.requests.size(), 1U);
    EXPECT_EQ(harness.readings, 1);
    EXPECT_TRUE(harness.reasons.empty());
    EXPECT_TRUE(harness.looks.empty());

    // The reading comes in just before the two seconds of the ask run out.
    harness.advance(1.4);
    const ScreenDraftReading read = reading();
    harness.drafts.finish(0, read);
    EXPECT_TRUE(harness.looks.empty());
    harness.runLater();
    EXPECT_EQ(harness.lastArmed(), 0);

    harness.tickAfter(0.2);
    const std::vector<WritingLook> looks = sentLooks();
    ASSERT_EQ(looks.size(), 1U);
    const WritingLook expected {
        .field = read.id,
        .bundleIdentifier = QStringLiteral("org.example.Sketch"),
        .appName = QStringLiteral("Sketch"),
        .surface = InterfaceSurface::document,
        .windowTitle = std::nullopt,
        .site = std::nullopt,
        .before = {},
        .after = {},
        .hasSelection = false,
        .selected = {},
        .isEmpty = false,
        .nearby = read.text,
        .recipients = {},
        .hasTyped = false,
        .idle = 3.2,
        .caret = anchor,
        .isAsked = true,
        .location = 0,
        .length = 0,
        .textScope = WritingTextScope::screenContext,
        .visualConsent = read.consent,
        .screenLayout = std::nullopt,
        .screenInsertion = read.insertion,
        .screenPrepared = true,
        .screenRevision = 5,
    };
    EXPECT_EQ(looks[0], expected);
    EXPECT_EQ(harness.lastArmed(), 0.25);

    // Later ticks keep showing the reading while the reader still holds it, and nothing more is read.
    harness.tickAfter(0.6);
    ASSERT_EQ(sentLooks().size(), 2U);
    EXPECT_FALSE(sentLooks().back().isAsked);
    EXPECT_EQ(harness.lastArmed(), 0.6);
    EXPECT_EQ(harness.drafts.requests.size(), 1U);
}

TEST_F(WritingObservationScreenTest, TheCaretOfAScreenLookIsItsCanvasAnchorWhateverTheOffset)
{
    const ScreenDraftReading read = reading();
    harness.drafts.last = read;
    harness.tickAfter(0.6);
    ASSERT_EQ(sentLooks().size(), 1U);
    EXPECT_EQ(harness.observation.caret(0, read.id), anchor);
    EXPECT_EQ(harness.observation.caret(250, read.id), anchor);
    EXPECT_EQ(harness.observation.caret(0, QUuid::createUuid()), std::nullopt);
}

TEST_F(WritingObservationScreenTest, AReadingForAnOlderAskIsIgnored)
{
    harness.observation.lookNow();
    harness.advance(0.5);
    harness.observation.lookNow();
    ASSERT_EQ(harness.drafts.requests.size(), 2U);

    harness.drafts.finish(0, reading());
    harness.drafts.finish(0, std::nullopt);
    const size_t armed = harness.armed.size();
    harness.runLater();
    EXPECT_EQ(harness.armed.size(), armed);
    EXPECT_TRUE(harness.reasons.empty());

    // The newer ask has its own reading to wait for: the older one is not shown meanwhile.
    harness.drafts.reading = true;
    harness.tickAfter(0.25);
    EXPECT_TRUE(sentLooks().empty());
}

TEST_F(WritingObservationScreenTest, AnAskedTickSaysWhyTheScreenCannotBeReadAndReadsNothing)
{
    struct Case {
        const char* name;
        bool FieldObservationHarness::*off;
        NoDraftReason::Case reason;
    };
    const std::vector<Case> cases {
        {"screen reading off", &FieldObservationHarness::readsScreenText, NoDraftReason::Case::screenReadingOff},
        {"capture not permitted", &FieldObservationHarness::mayCaptureScreen,
         NoDraftReason::Case::screenRecordingNeeded},
        {"no consent to the current wording", &FieldObservationHarness::screenDraftConsent,
         NoDraftReason::Case::screenDraftConsent},
    };
    for (const Case& example : cases) {
        FieldObservationHarness each(true);
        showCanvas(each);
        each.role = QStringLiteral("AXLayoutArea");
        each.*example.off = false;
        each.observation.lookNow();
        ASSERT_EQ(each.reasons.size(), 1U) << example.name;
        EXPECT_EQ(each.reasons[0], (NoDraft {NoDraftReason(example.reason), QRectF(120, 500, 400, 40), std::nullopt}))
            << example.name;
        EXPECT_TRUE(each.drafts.requests.empty()) << example.name;
        EXPECT_EQ(each.readings, 0) << example.name;
        EXPECT_EQ(each.lastArmed(), 0.25) << example.name;
    }
}

TEST_F(WritingObservationScreenTest, AFailedReadingIsToldOnlyWhileItsAppIsInFrontAndNotRetriedWithinTheAsk)
{
    for (const bool switchedAway : {false, true}) {
        FieldObservationHarness each(true);
        showCanvas(each);
        each.observation.lookNow();
        if (switchedAway) {
            each.front = WritingObservation::App {43, QStringLiteral("org.example.Mail"), QStringLiteral("Mail")};
        }
        each.drafts.finish(0, std::nullopt);
        each.runLater();
        EXPECT_EQ(each.lastArmed(), 0) << switchedAway;
        if (switchedAway) {
            EXPECT_TRUE(each.reasons.empty());
            continue;
        }
        ASSERT_EQ(each.reasons.size(), 1U);
        EXPECT_EQ(each.reasons[0],
                  (NoDraft {NoDraftReason(NoDraftReason::Case::screenUnreadable), std::nullopt, std::nullopt}));

        // The rest of the ask stays with the failed reading: no new reading, no other reason.
        each.tickAfter(0);
        each.tickAfter(0.25);
        EXPECT_EQ(each.drafts.requests.size(), 1U);
        EXPECT_EQ(each.reasons.size(), 1U);
        EXPECT_EQ(each.lastArmed(), 0.25);
    }
}

TEST_F(WritingObservationScreenTest, AReadingOfAnotherFocusedElementIsNotShownAndAnAskReadsAnew)
{
    harness.drafts.last = reading(otherElement);
    harness.tickAfter(0.6);
    EXPECT_TRUE(harness.looks.empty());

    harness.observation.lookNow();
    EXPECT_TRUE(sentLooks().empty());
    EXPECT_EQ(harness.drafts.requests.size(), 1U);
}

TEST_F(WritingObservationScreenTest, ANewPolicyOrDiscardingForgetsTheReadingsAndDictationPausesTheReader)
{
    const ScreenDraftReading read = reading();
    harness.drafts.last = read;
    harness.tickAfter(0.6);
    ASSERT_EQ(harness.observation.caret(0, read.id), anchor);
    const int forgets = harness.drafts.forgets;

    harness.observation.discardAll();
    EXPECT_EQ(harness.drafts.forgets, forgets + 1);
    EXPECT_EQ(harness.observation.caret(0, read.id), std::nullopt);

    harness.drafts.last = read;
    harness.tickAfter(0.6);
    harness.observation.update(
        WritingFollowPolicy {.learns = true, .suggests = true, .excludedApps = {}, .excludedSites = {"example.org"}});
    EXPECT_EQ(harness.drafts.forgets, forgets + 2);
    EXPECT_EQ(harness.observation.caret(0, read.id), std::nullopt);

    harness.observation.dictationStarted();
    EXPECT_TRUE(harness.drafts.paused);
    harness.observation.dictationEnded();
    EXPECT_FALSE(harness.drafts.paused);
}
