#include "FieldObservationHarness.h"

#include <gtest/gtest.h>

namespace {

int emptyLooks(const FieldObservationHarness& harness)
{
    return int(std::count(harness.looks.begin(), harness.looks.end(), std::nullopt));
}

}

TEST(WritingObservationPolicyTest, AnEqualPolicyChangesNothingAndAnInactiveOneSendsOneEmptyLook)
{
    FieldObservationHarness harness;
    ASSERT_EQ(harness.lastArmed(), 0.6);
    harness.field->type(QStringLiteral("Hello"));
    harness.tickAfter(0.6);
    ASSERT_EQ(harness.observation.entries().size(), 1u);

    harness.observation.update(FieldObservationHarness::learningAndSuggesting());
    EXPECT_EQ(harness.observation.entries().size(), 1u);
    EXPECT_EQ(harness.cancels, 0);

    harness.observation.update(WritingFollowPolicy {});
    harness.observation.update(WritingFollowPolicy {});
    EXPECT_EQ(emptyLooks(harness), 1);
    EXPECT_EQ(harness.cancels, 1);
    EXPECT_TRUE(harness.observation.entries().empty());

    const size_t armedBefore = harness.armed.size();
    harness.tickAfter(0.6);
    harness.observation.lookNow();
    EXPECT_EQ(harness.armed.size(), armedBefore);
}

TEST(WritingObservationPolicyTest, DictationPausesPollingAndItsEndResumesItSoonAfter)
{
    FieldObservationHarness harness;
    harness.field->type(QStringLiteral("Hello"));
    harness.tickAfter(0.6);
    harness.observation.dictationStarted();
    EXPECT_EQ(harness.looks.back(), std::nullopt);

    const size_t armedBefore = harness.armed.size();
    harness.tickAfter(0.6);
    harness.observation.lookNow();
    EXPECT_EQ(harness.armed.size(), armedBefore);

    harness.observation.dictationEnded();
    EXPECT_EQ(harness.lastArmed(), 0.6);
}

TEST(WritingObservationTickTest, AnAskedWindowReadsAfreshEveryQuarterSecondAndTellsAReasonOncePerAsk)
{
    FieldObservationHarness harness;
    harness.field->kind = InterfaceSurface::search;
    harness.observation.lookNow();
    EXPECT_EQ(harness.freshReads.back(), true);
    EXPECT_EQ(harness.lastArmed(), 0.25);
    EXPECT_EQ(harness.readings, 1);
    ASSERT_EQ(harness.reasons.size(), 1u);
    EXPECT_EQ(harness.reasons[0].reason, NoDraftReason::notForWriting(InterfaceSurface::search));

    harness.tickAfter(0.25);
    EXPECT_EQ(harness.freshReads.back(), true);
    EXPECT_EQ(harness.reasons.size(), 1u);
    EXPECT_EQ(harness.readings, 1);

    // Each ask tells its reason anew; the field, refused before, is not read again.
    harness.observation.lookNow();
    EXPECT_EQ(harness.reasons.size(), 2u);
    EXPECT_EQ(harness.readings, 1);

    harness.tickAfter(2.1);
    EXPECT_EQ(harness.freshReads.back(), false);
    EXPECT_EQ(harness.lastArmed(), 1.5);
}

TEST(WritingObservationTickTest, AnAskedLookWithACaretEndsTheAsk)
{
    FieldObservationHarness harness;
    harness.field->type(QStringLiteral("Dear Ann, "));
    harness.field->caret = QRectF(10, 20, 1, 18);
    harness.observation.lookNow();
    ASSERT_TRUE(harness.looks.back());
    EXPECT_TRUE(harness.looks.back()->isAsked);
    EXPECT_EQ(harness.looks.back()->caret, QRectF(10, 20, 1, 18));
    harness.tickAfter(0.25);
    EXPECT_FALSE(harness.looks.back()->isAsked);
    EXPECT_EQ(harness.lastArmed(), 0.6);
}

TEST(WritingObservationTickTest, ClosedFrontAppsLetEveryFieldGoAndTellWhyOnlyWhenAsked)
{
    struct Case {
        const char* name;
        bool trusted;
        std::optional<WritingObservation::App> front;
        std::optional<NoDraftReason> told;
        std::optional<QRectF> area;
    };
    const QRectF window(100, 100, 800, 600);
    const std::vector<Case> cases {
        {"not trusted", false, WritingObservation::App {42, QStringLiteral("org.example.Chat"), std::nullopt},
         NoDraftReason(NoDraftReason::Case::noAccessibility), std::nullopt},
        {"no front app", true, std::nullopt, std::nullopt, std::nullopt},
        {"this app", true, WritingObservation::App {7, QStringLiteral("tarvik"), std::nullopt}, std::nullopt,
         std::nullopt},
        {"no identity", true, WritingObservation::App {42, std::nullopt, std::nullopt}, std::nullopt, std::nullopt},
        {"password manager", true,
         WritingObservation::App {42, QStringLiteral("com.1password.1password"), QStringLiteral("1Password")},
         NoDraftReason(NoDraftReason::Case::passwordManager), window},
        {"excluded app", true, WritingObservation::App {42, QStringLiteral("org.example.Mail"), QStringLiteral("Mail")},
         NoDraftReason::excludedApp(QStringLiteral("Mail")), window},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        FieldObservationHarness harness;
        WritingFollowPolicy policy = FieldObservationHarness::learningAndSuggesting();
        policy.excludedApps = {QStringLiteral("com.1password.1password"), QStringLiteral("org.example.mail")};
        harness.observation.update(policy);
        harness.field->type(QStringLiteral("Hello there"));
        harness.tickAfter(0.6);
        ASSERT_EQ(harness.observation.entries().size(), 1u);

        harness.trusted = example.trusted;
        harness.front = example.front;
        harness.tickAfter(0.6);
        EXPECT_EQ(harness.lastArmed(), 1.5);
        EXPECT_TRUE(harness.observation.entries().empty());
        EXPECT_EQ(harness.looks.back(), std::nullopt);
        EXPECT_TRUE(harness.reasons.empty());

        harness.observation.lookNow();
        EXPECT_EQ(harness.lastArmed(), 1.5);
        if (example.told) {
            ASSERT_EQ(harness.reasons.size(), 1u);
            EXPECT_EQ(harness.reasons[0].reason, *example.told);
            EXPECT_EQ(harness.reasons[0].area, example.area);
        } else {
            EXPECT_TRUE(harness.reasons.empty());
        }
    }
}

TEST(WritingObservationTickTest, AFieldMissedTwiceStaysFollowedAndTheThirdMissLetsItGo)
{
    FieldObservationHarness harness;
    const std::shared_ptr<ObservedFieldFake> field = harness.field;
    field->type(QStringLiteral("Hello"));
    harness.tickAfter(0.6);
    const size_t looks = harness.looks.size();

    harness.field = nullptr;
    harness.tickAfter(0.6);
    harness.tickAfter(0.6);
    EXPECT_EQ(harness.looks.size(), looks);
    EXPECT_EQ(harness.lastArmed(), 0.6);
    EXPECT_EQ(harness.observation.entries().size(), 1u);

    harness.tickAfter(0.6);
    EXPECT_EQ(harness.looks.back(), std::nullopt);
    EXPECT_TRUE(harness.observation.entries().empty());
}

TEST(WritingObservationTickTest, AnActivatedAppWithoutAFieldIsLookedAtEverySixthOfASecondForAWhile)
{
    FieldObservationHarness harness;
    harness.field->textInput = false;
    harness.observation.appActivated();
    EXPECT_EQ(harness.lastArmed(), 0.15);
    harness.tickAfter(0.15);
    EXPECT_EQ(harness.lastArmed(), 0.15);
    harness.tickAfter(1.5);
    EXPECT_EQ(harness.lastArmed(), 1.5);
}

TEST(WritingObservationTickTest, TheThirtyThirdRefusedFieldPushesTheFirstOutOfTheIgnoredOnes)
{
    FieldObservationHarness harness;
    std::vector<std::shared_ptr<ObservedFieldFake>> refused;
    for (int index = 0; index < 33; ++index) {
        refused.push_back(std::make_shared<ObservedFieldFake>());
        refused.back()->kind = InterfaceSurface::code;
        harness.field = refused.back();
        harness.tickAfter(0.6);
    }
    EXPECT_EQ(harness.observation.ignoredCount(), 32);

    harness.field = refused[1];
    harness.tickAfter(0.6);
    EXPECT_EQ(refused[1]->surfaceReads, 1);
    harness.field = refused[0];
    harness.tickAfter(0.6);
    EXPECT_EQ(refused[0]->surfaceReads, 2);
}

TEST(WritingObservationTickTest, FocusingAProtectedFieldDropsItsEntryWithoutDeliveringIt)
{
    FieldObservationHarness harness;
    harness.field->type(QStringLiteral("my secret words go here"));
    harness.tickAfter(0.6);
    harness.field->type(QStringLiteral("my secret words go here now"));
    harness.tickAfter(0.6);
    const QUuid id = harness.observation.entries().at(0)->id;
    auto acceptance = std::make_shared<WritingAcceptance>(QUuid::createUuid(), QStringLiteral("x"), std::nullopt);
    harness.observation.inFlight()[id] = acceptance;

    harness.field->protectedContent = true;
    harness.tickAfter(0.6);
    EXPECT_TRUE(harness.observation.entries().empty());
    EXPECT_TRUE(harness.observation.inFlight().empty());
    EXPECT_TRUE(acceptance->isFinished());
    EXPECT_TRUE(harness.messages.empty());
}

TEST(WritingObservationTickTest, BrowserFieldsOutsidePagesAndUnknownSitesAreRefusedWithTheirReasons)
{
    FieldObservationHarness harness;
    harness.front = WritingObservation::App {42, QStringLiteral("firefox"), QStringLiteral("Firefox")};
    harness.observation.lookNow();
    ASSERT_EQ(harness.reasons.size(), 1u);
    EXPECT_EQ(harness.reasons[0].reason, NoDraftReason(NoDraftReason::Case::browserField));

    WritingFollowPolicy policy = FieldObservationHarness::learningAndSuggesting();
    policy.excludedSites = {QStringLiteral("example.org")};
    harness.observation.update(policy);
    harness.field = std::make_shared<ObservedFieldFake>();
    harness.field->page = WebPage {true, std::nullopt};
    harness.observation.lookNow();
    EXPECT_EQ(harness.reasons.back().reason, NoDraftReason(NoDraftReason::Case::unknownSite));

    harness.field = std::make_shared<ObservedFieldFake>();
    harness.field->page = WebPage {true, QUrl(QStringLiteral("https://www.example.org/inbox"))};
    harness.observation.lookNow();
    EXPECT_EQ(harness.reasons.back().reason, NoDraftReason::excludedSite(QStringLiteral("example.org")));
}
