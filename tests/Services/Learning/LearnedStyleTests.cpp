#include "FakeStyleMeasuring.h"
#include "Services/Learning/LearnedStyle.h"
#include "Services/Learning/LearningTestValues.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using LearnedStyle::Settled;
using LearnedStyle::Styled;

namespace {

const QString addedStop = "Added a full stop at the end";
const QString removedStop = "Removed the full stop at the end";
const QString capitalized = "Capitalized the first letter";

std::function<Settled(StyleTrait)> habits(Settled finalPeriod, Settled initialCapital)
{
    return [=](StyleTrait trait) {
        switch (trait) {
        case StyleTrait::finalPeriod: return finalPeriod;
        case StyleTrait::initialCapital: return initialCapital;
        default: ADD_FAILURE() << "asked about another habit"; return Settled::notSettled;
        }
    };
}

TraitEstimate estimate(double present, double absent)
{
    TraitEstimate value(learningNow);
    value.present = present;
    value.absent = absent;
    return value;
}

ResolvedTrait resolvedTrait(MeasuredTrait trait, const QString& value, double evidence, double probability)
{
    return {trait, value, StyleContext::all(), probability, evidence};
}

}

TEST(LearnedStyle, SettledNeedsEvidenceAndALean)
{
    EXPECT_EQ(LearnedStyle::settled(std::nullopt, 4, 0.85), Settled::notSettled);
    EXPECT_EQ(LearnedStyle::settled(estimate(6, 0), 4, 0.85), Settled::yes);
    EXPECT_EQ(LearnedStyle::settled(estimate(4, 0), 4, 0.85), Settled::notSettled);
    EXPECT_EQ(LearnedStyle::settled(estimate(0, 6), 4, 0.85), Settled::no);
    EXPECT_EQ(LearnedStyle::settled(estimate(3, 0), 4, 0.85), Settled::notSettled);
    EXPECT_EQ(LearnedStyle::settled(estimate(3, 0), 3, 0.75), Settled::yes);
}

TEST(LearnedStyle, FullStopAndCapitalFollowSettledHabits)
{
    struct Case {
        QString text;
        Settled finalPeriod;
        Settled initialCapital;
        Styled expected;
    };
    const Settled yes = Settled::yes;
    const Settled no = Settled::no;
    const Settled open = Settled::notSettled;
    const std::vector<Case> cases {
        {" \n ", yes, yes, {" \n ", {}}},
        {"see you soon", yes, open, {"see you soon.", {addedStop}}},
        {"ok thanks", yes, open, {"ok thanks", {}}},
        {"write to me@example.com", yes, open, {"write to me@example.com", {}}},
        {"open https://example.com", yes, open, {"open https://example.com", {}}},
        {"it is in /usr/local", yes, open, {"it is in /usr/local", {}}},
        {"it costs 42", yes, open, {"it costs 42.", {addedStop}}},
        {"is it really?", yes, open, {"is it really?", {}}},
        {"as said (see above)", yes, open, {"as said (see above)", {}}},
        {"Thank you.", no, open, {"Thank you", {removedStop}}},
        {"Thanks.", no, open, {"Thanks.", {}}},
        {"wait for it...", no, open, {"wait for it...", {}}},
        {"see e.g.", no, open, {"see e.g.", {}}},
        {"we sell etc.", no, open, {"we sell etc", {removedStop}}},
        {"open notes.txt.", no, open, {"open notes.txt.", {}}},
        {"hello there", open, yes, {"Hello there", {capitalized}}},
        {"e.g. this", open, yes, {"e.g. this", {}}},
        {"me@example.com wrote", open, yes, {"me@example.com wrote", {}}},
        {"notes.txt is here", open, yes, {"notes.txt is here", {}}},
        {"42 is it", open, yes, {"42 is it", {}}},
        {"...and so", open, yes, {"...and so", {}}},
        {"mRNA is key", open, yes, {"MRNA is key", {capitalized}}},
        {"ßtraße is long", open, yes, {"SStraße is long", {capitalized}}},
        {"  hello to you  ", yes, yes, {"Hello to you.", {addedStop, capitalized}}},
        {"  hello  ", open, open, {"  hello  ", {}}},
        {"Hello there", open, no, {"Hello there", {}}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(LearnedStyle::apply(test.text, habits(test.finalPeriod, test.initialCapital)), test.expected)
            << test.text.toStdString();
    }
}

TEST(LearnedStyle, AProfileAppliesOnlyFirmlySettledHabits)
{
    StyleProfile profile(LearningScope(InterfaceSurface::chat, "en"), learningNow);
    profile.traits["finalPeriod"] = estimate(6, 0);
    profile.traits["initialCapital"] = estimate(4, 0);
    EXPECT_EQ(LearnedStyle::apply("see you soon", profile), (Styled {"see you soon.", {addedStop}}));
    EXPECT_EQ(LearnedStyle::apply("see you soon", std::nullopt), (Styled {"see you soon", {}}));
}

TEST(LearnedStyle, WithoutMeasuredStyleTheScopesProfileIsUsed)
{
    const LearningScope scope(InterfaceSurface::chat, "en");
    LearningState state;
    EXPECT_EQ(LearnedStyle::apply("see you soon", state, scope, std::nullopt, learningNow, nullptr).changes,
              QStringList());

    StyleProfile profile(scope, learningNow);
    profile.traits["finalPeriod"] = estimate(6, 0);
    state.profiles.push_back(profile);
    EXPECT_EQ(LearnedStyle::apply("see you soon", state, LearningScope(InterfaceSurface::chat, "no"), std::nullopt,
                                  learningNow, nullptr)
                  .changes,
              QStringList());
    EXPECT_EQ(LearnedStyle::apply("see you soon", state, scope, std::nullopt, learningNow, nullptr).text,
              "see you soon.");

    state.measured.cleared = true;
    FakeStyleMeasuring measuring;
    EXPECT_EQ(LearnedStyle::apply("see you soon", state, scope, std::nullopt, learningNow, &measuring).changes,
              QStringList());
    EXPECT_EQ(LearnedStyle::apply("see you soon", state, scope, std::nullopt, learningNow, nullptr).changes,
              QStringList());
}

TEST(LearnedStyle, MeasuredHabitsSettleAtEvidenceFourAndProbabilityPointEightyFive)
{
    const LearningScope scope(InterfaceSurface::document, "auto");
    LearningState state;
    state.measured.levels.push_back(MeasuredLevel {});
    StyleProfile profile(scope, learningNow);
    profile.traits["initialCapital"] = estimate(9, 0);
    state.profiles.push_back(profile);
    const StylePerson person {"name:kari", "Kari", "kari", std::nullopt};

    FakeStyleMeasuring measuring;
    measuring.detected = "no";
    measuring.resolved[MeasuredTrait::finalPeriod] = resolvedTrait(MeasuredTrait::finalPeriod, "yes", 4, 0.85);
    EXPECT_EQ(LearnedStyle::apply("vi ses snart", state, scope, person, learningNow, &measuring),
              (Styled {"vi ses snart.", {addedStop}}));
    EXPECT_EQ(measuring.hintsSeen, (QStringList {"en", "auto"}));
    EXPECT_EQ(measuring.resolvedFor,
              (FakeStyleMeasuring::Query {"no", InterfaceSurface::document, "name:kari", learningNow}));

    measuring.detected.reset();
    measuring.resolved[MeasuredTrait::finalPeriod] = resolvedTrait(MeasuredTrait::finalPeriod, "no", 9, 0.9);
    EXPECT_EQ(LearnedStyle::apply("Vi ses snart.", state, scope, std::nullopt, learningNow, &measuring),
              (Styled {"Vi ses snart", {removedStop}}));
    EXPECT_EQ(measuring.resolvedFor.language, "auto");

    for (const ResolvedTrait& weak : {resolvedTrait(MeasuredTrait::finalPeriod, "yes", 3.9, 0.99),
                                      resolvedTrait(MeasuredTrait::finalPeriod, "yes", 10, 0.84)}) {
        measuring.resolved[MeasuredTrait::finalPeriod] = weak;
        EXPECT_EQ(LearnedStyle::apply("vi ses snart", state, scope, std::nullopt, learningNow, &measuring).changes,
                  QStringList());
    }
}
