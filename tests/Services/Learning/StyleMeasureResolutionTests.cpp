#include "HandBuiltStyle.h"
#include "Services/Learning/StyleMeasureResolution.h"

#include <gtest/gtest.h>

using namespace HandBuiltStyle;

namespace {

std::optional<ResolvedTrait> resolved(MeasuredTrait trait, const MeasuredStyle& style,
                                      const std::optional<StylePerson>& person = std::nullopt,
                                      const std::optional<QString>& language = QStringLiteral("en"))
{
    return StyleMeasure::resolve(trait, language, InterfaceSurface::chat, person, style, now);
}

std::optional<QString> valueOf(MeasuredTrait trait, const MeasuredStyle& style,
                               const std::optional<QString>& language = QStringLiteral("en"))
{
    const auto habit = resolved(trait, style, std::nullopt, language);
    return habit ? std::optional(habit->value) : std::nullopt;
}

std::optional<StyleContext> decidedAt(MeasuredTrait trait, const MeasuredStyle& style,
                                      const std::optional<StylePerson>& person = std::nullopt)
{
    const auto habit = resolved(trait, style, person);
    return habit ? std::optional(habit->context) : std::nullopt;
}

}

TEST(StyleMeasureResolution, ChainsAndKeys)
{
    EXPECT_EQ(StyleMeasure::contexts(InterfaceSurface::chat, std::nullopt), (std::vector {all, chat}));
    EXPECT_EQ(StyleMeasure::contexts(InterfaceSurface::chat, kari), (std::vector {all, chat, kariLevel}));
    EXPECT_EQ(StyleMeasure::keys(MeasuredTrait::greeting, "en"), QStringList({"en.greeting", "auto.greeting"}));
    EXPECT_EQ(StyleMeasure::keys(MeasuredTrait::greeting, "auto"), QStringList({"auto.greeting"}));
    EXPECT_EQ(StyleMeasure::keys(MeasuredTrait::language, "en"), QStringList({"language"}));
}

TEST(StyleMeasureResolution, ALevelNeedsEvidenceOf275)
{
    const auto habit = resolved(MeasuredTrait::finalPeriod, style({level(all, {{"en.finalPeriod", {{"yes", 2.75}}}})}));
    ASSERT_TRUE(habit);
    EXPECT_EQ(*habit, (ResolvedTrait {MeasuredTrait::finalPeriod, "yes", all, 3.75 / 4.75, 2.75}));
    EXPECT_EQ(resolved(MeasuredTrait::finalPeriod, style({level(all, {{"en.finalPeriod", {{"yes", 2.74}}}})})),
              std::nullopt);
}

TEST(StyleMeasureResolution, TheTopValueNeedsAShareOf06)
{
    // With two values seen, three categories: (0.5 + 5.5) / (1.5 + 8.5) is 0.6 exactly.
    const MeasuredStyle enough = style({level(all, {{"en.length", {{"short", 5.5}, {"medium", 3}}}})});
    const auto habit = resolved(MeasuredTrait::length, enough);
    ASSERT_TRUE(habit);
    EXPECT_EQ(habit->value, "short");
    EXPECT_EQ(habit->context, all);
    EXPECT_EQ(habit->probability, 0.6);

    // A surface level that agrees with the rest never qualifies, so the thin share decides.
    const MeasuredStyle thin = style({level(all, {{"en.length", {{"short", 5.4}, {"medium", 3.1}}}}),
                                      level(chat, {{"en.length", {{"short", 2}, {"medium", 1}}}})});
    EXPECT_EQ(resolved(MeasuredTrait::length, thin), std::nullopt);
}

TEST(StyleMeasureResolution, AFirmSurfaceLevelDecidesWhereAllWritingIsThin)
{
    const MeasuredStyle measured =
        style({level(all, {{"en.finalPeriod", {{"yes", 1}}}}), level(chat, {{"en.finalPeriod", {{"no", 3}}}})});
    const auto habit = resolved(MeasuredTrait::finalPeriod, measured);
    ASSERT_TRUE(habit);
    EXPECT_EQ(habit->value, "no");
    EXPECT_EQ(habit->context, chat);
}

TEST(StyleMeasureResolution, APersonLevelDecidesOnlyWhereItDiffersFromTheRest)
{
    const MeasuredStyle agreeing = style({level(all, {{"en.finalPeriod", {{"yes", 20}, {"no", 2}}}}),
                                          level(kariLevel, {{"en.finalPeriod", {{"yes", 5}, {"no", 0.5}}}})});
    EXPECT_EQ(decidedAt(MeasuredTrait::finalPeriod, agreeing, kari), all);

    const MeasuredStyle differing = style({level(all, {{"en.finalPeriod", {{"yes", 20}, {"no", 6}}}}),
                                           level(kariLevel, {{"en.finalPeriod", {{"no", 6}}}})});
    EXPECT_EQ(decidedAt(MeasuredTrait::finalPeriod, differing, kari), kariLevel);
    // Without the person the chain stops at the kind of field.
    EXPECT_EQ(decidedAt(MeasuredTrait::finalPeriod, differing), all);
}

TEST(StyleMeasureResolution, TheTrialGate)
{
    struct Case {
        const char* label;
        std::optional<LevelTrial> trial;
        bool allows;
    };
    const std::vector<Case> cases = {
        {"4 wins, 2 losses", LevelTrial(now, 4, 2), true},
        {"3 wins, 2 losses", LevelTrial(now, 3, 2), false},
        {"1 win, 1 loss", LevelTrial(now, 1, 1), true},
        {"1 win, 2 losses", LevelTrial(now, 1, 2), false},
        {"no trial", std::nullopt, true},
        // Faded over 45 days to 3 wins and 2 losses.
        {"6 wins, 4 losses 45 days ago", LevelTrial(daysAgo(45), 6, 4), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StyleMeasure::trialAllows(c.trial, now), c.allows) << c.label;
    }

    MeasuredLevel person = level(kariLevel, {{"en.finalPeriod", {{"no", 6}}}});
    person.trials["en.finalPeriod"] = LevelTrial(now, 3, 2);
    const MeasuredStyle losing = style({level(all, {{"en.finalPeriod", {{"yes", 20}, {"no", 6}}}}), person});
    EXPECT_EQ(decidedAt(MeasuredTrait::finalPeriod, losing, kari), all);
}

TEST(StyleMeasureResolution, TheLanguageKeyIsTriedBeforeAuto)
{
    const MeasuredStyle measured = style({level(all,
                                                {{"en.greeting", {{"Hi {name},", 3}}},
                                                 {"de.greeting", {{"Hallo", 2}, {"Liebe {name},", 1.5}, {"Moin", 1}}},
                                                 {"auto.greeting", {{"Hello", 5}}}})});
    EXPECT_EQ(valueOf(MeasuredTrait::greeting, measured), "Hi {name},");
    EXPECT_EQ(valueOf(MeasuredTrait::greeting, measured, QStringLiteral("sv")), "Hello");
    EXPECT_EQ(valueOf(MeasuredTrait::greeting, measured, std::nullopt), "Hello");
    // German is decided but not firm; it does not fall back to the habit of unknown languages.
    EXPECT_EQ(valueOf(MeasuredTrait::greeting, measured, QStringLiteral("de-AT")), std::nullopt);
}

TEST(StyleMeasureResolution, ResolvingEveryHabit)
{
    const MeasuredStyle measured = style({level(all,
                                                {{"language", {{"no", 4}}},
                                                 {"no.finalPeriod", {{"no", 4}}},
                                                 {"en.finalPeriod", {{"yes", 4}}},
                                                 {"no.greeting", {{"Hei {name},", 4}}}})});
    const auto inSearch = StyleMeasure::resolveAll(std::nullopt, InterfaceSurface::search, std::nullopt, measured, now);
    EXPECT_EQ(inSearch.size(), 1);
    EXPECT_EQ(inSearch.at(MeasuredTrait::language).value, "no");
    EXPECT_EQ(StyleMeasure::resolveAll(std::nullopt, InterfaceSurface::code, std::nullopt, measured, now).size(), 1);

    const auto onSlide =
        StyleMeasure::resolveAll(QStringLiteral("auto"), InterfaceSurface::slide, std::nullopt, measured, now);
    EXPECT_EQ(onSlide.at(MeasuredTrait::finalPeriod).value, "no"); // the written language is the working one
    EXPECT_FALSE(onSlide.contains(MeasuredTrait::greeting));

    const auto inEnglish =
        StyleMeasure::resolveAll(QStringLiteral("en-GB"), InterfaceSurface::chat, std::nullopt, measured, now);
    EXPECT_EQ(inEnglish.at(MeasuredTrait::finalPeriod).value, "yes");
    EXPECT_EQ(inEnglish.at(MeasuredTrait::language).value, "no");
    EXPECT_FALSE(inEnglish.contains(MeasuredTrait::greeting));
}

TEST(StyleMeasureResolution, TrialOutcomesCompareANarrowLevelWithTheRest)
{
    const MeasuredStyle measured =
        style({level(all, {{"en.finalPeriod", {{"yes", 10}, {"no", 10}}}, {"en.emoji", {{"no", 10}}}}),
               level(chat, {{"en.finalPeriod", {{"yes", 6}}}, {"en.emoji", {{"no", 5}}}})});
    const std::vector<StyleContext> chain {all, chat};
    const auto outcomes = [&](const QString& finalPeriod) {
        return StyleMeasure::trialOutcomes({{MeasuredTrait::finalPeriod, finalPeriod}, {MeasuredTrait::emoji, "no"}},
                                           "en", chain, measured, now);
    };
    // The narrow level predicts "yes" far better and "no" far worse than the rest; on emoji
    // both agree, so nothing is recorded.
    EXPECT_EQ(outcomes("yes"), (StyleMeasure::TrialOutcomes {{chat, {{"en.finalPeriod", true}}}}));
    EXPECT_EQ(outcomes("no"), (StyleMeasure::TrialOutcomes {{chat, {{"en.finalPeriod", false}}}}));

    EXPECT_TRUE(
        StyleMeasure::trialOutcomes({{MeasuredTrait::finalPeriod, "yes"}}, "en", {all}, measured, now).isEmpty());
    const MeasuredStyle withoutAll = style({measured.levels[1]});
    EXPECT_TRUE(
        StyleMeasure::trialOutcomes({{MeasuredTrait::finalPeriod, "yes"}}, "en", chain, withoutAll, now).isEmpty());
}

TEST(StyleMeasureResolution, CandidateKeysAreShortDigests)
{
    EXPECT_EQ(StyleMeasure::candidateKey(MeasuredTrait::greeting, "Hi {name},"), "e203580e0017a8ef34c85c97");
    EXPECT_EQ(StyleMeasure::candidateKey(MeasuredTrait::signOff, QString::fromUtf8("Hälsningar")),
              "9402171d4bccbf568f95b1c3");
}

TEST(StyleMeasureResolution, PromotionMovesAtMostOneFromOther)
{
    struct Case {
        double other;
        double moved;
        std::optional<double> left;
    };
    for (const Case& c : std::vector<Case> {{0.3, 0.3, std::nullopt}, {1.04, 1.0, std::nullopt}, {1.2, 1.0, 0.2}}) {
        MeasuredStyle measured = style({level(all, {{"en.greeting", {{"other", c.other}, {"Hi", 2}}}}),
                                        level(chat, {{"en.greeting", {{"Hi", 1}}}})});
        StyleMeasure::promote("Hi {name},", "en.greeting", {all, chat, kariLevel}, measured, now);
        const std::map<QString, double> counts = levelOf(measured, all).traits.at("en.greeting").counts;
        EXPECT_DOUBLE_EQ(counts.at("Hi {name},"), c.moved) << c.other;
        EXPECT_EQ(counts.contains("other"), c.left.has_value()) << c.other;
        if (c.left) {
            EXPECT_NEAR(counts.at("other"), *c.left, 1e-12);
        }
        EXPECT_EQ(levelOf(measured, chat).traits.at("en.greeting").counts.size(), 1);
    }
}

TEST(StyleMeasureResolution, PruningPersonLevelsAndCandidates)
{
    MeasuredStyle measured = style({level(all, {}, daysAgo(400)), level(chat, {}, daysAgo(400)),
                                    level(StyleContext::ofPerson("name:kept"), {}, daysAgo(180)),
                                    level(StyleContext::ofPerson("name:gone"), {}, daysAgo(180).addSecs(-1))});
    StyleMeasure::prune(measured, now);
    ASSERT_EQ(measured.levels.size(), 3);
    EXPECT_EQ(measured.levels[2].context, StyleContext::ofPerson("name:kept"));

    MeasuredStyle crowded;
    for (int i = 0; i < 301; ++i) {
        crowded.levels.push_back(level(StyleContext::ofPerson(QString::number(i)), {}, daysAgo(i == 0 ? 100 : 1)));
    }
    for (int i = 0; i < 65; ++i) {
        crowded.candidates[QStringLiteral("candidate%1").arg(i)] = daysAgo(100 - i);
    }
    StyleMeasure::prune(crowded, now);
    ASSERT_EQ(crowded.levels.size(), 300);
    EXPECT_EQ(crowded.levels.front().context, StyleContext::ofPerson("1"));
    EXPECT_EQ(crowded.candidates.size(), 64);
    EXPECT_FALSE(crowded.candidates.contains("candidate0"));
}
