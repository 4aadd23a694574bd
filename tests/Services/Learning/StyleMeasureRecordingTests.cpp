#include "HandBuiltStyle.h"
#include "Services/Learning/StyleMeasureRecording.h"
#include "Services/Learning/StyleMeasureResolution.h"

#include <gtest/gtest.h>

using namespace HandBuiltStyle;

namespace {

const QUuid kariNote = QUuid::fromString(QStringLiteral("{6F1C2D3E-4A5B-4C6D-8E7F-9A0B1C2D3E4F}"));
const StylePerson notedKari = notedPerson(QStringLiteral("Kari Nordmann"), kariNote);
const StyleContext notedKariLevel = StyleContext::ofPerson(notedKari.key);
const StyleContext kariByName = StyleContext::ofPerson(QStringLiteral("name:karinordmann"));

StyleMeasure::Measurement measurement(std::map<MeasuredTrait, QString> values, double weight = 1.0)
{
    StyleMeasure::Measurement result {QStringLiteral("en"), {}, {}};
    for (const auto& [trait, value] : values) {
        result.values[trait] = value;
        result.weights[trait] = weight;
    }
    return result;
}

double countOf(const MeasuredStyle& style, const StyleContext& context, const QString& key, const QString& value)
{
    const MeasuredLevel found = levelOf(style, context);
    const auto counts = found.traits.find(key);
    return counts == found.traits.end()         ? 0.0
        : counts->second.counts.contains(value) ? counts->second.counts.at(value)
                                                : 0.0;
}

}

TEST(StyleMeasureRecording, AMeasurementWithoutValuesChangesNothing)
{
    MeasuredLevel byName = level(kariByName, {}, daysAgo(500));
    byName.names = {notedKari.nameKey};
    MeasuredStyle measured = style({byName});
    measured.candidates["old"] = daysAgo(500);
    const MeasuredStyle before = measured;
    const StyleMeasure::Measurement empty {QStringLiteral("en"), {}, {}};
    StyleMeasure::record(empty, InterfaceSurface::chat, notedKari, measured, now);
    EXPECT_EQ(measured, before);
}

TEST(StyleMeasureRecording, TheFirstMessageMakesItsLevels)
{
    MeasuredStyle measured;
    StyleMeasure::record(measurement({{MeasuredTrait::finalPeriod, "yes"}, {MeasuredTrait::language, "en"}}),
                         InterfaceSurface::chat, notedKari, measured, now);
    ASSERT_EQ(measured.levels.size(), 3);
    for (const MeasuredLevel& made : measured.levels) {
        EXPECT_EQ(made.messages, 1);
        EXPECT_EQ(made.lastSeen, now);
        EXPECT_EQ(made.traits.at("en.finalPeriod").counts, (std::map<QString, double> {{"yes", 1.0}}));
        EXPECT_EQ(made.traits.at("language").counts, (std::map<QString, double> {{"en", 1.0}}));
        EXPECT_EQ(made.latest.at("en.finalPeriod"), QStringList({"yes"}));
    }
    EXPECT_EQ(measured.levels[0].context, all);
    EXPECT_EQ(measured.levels[1].context, chat);
    EXPECT_EQ(measured.levels[2].context, notedKariLevel);
    EXPECT_EQ(measured.levels[2].name, "Kari Nordmann");
    EXPECT_EQ(measured.levels[2].names, QStringList({"karinordmann"}));
    EXPECT_EQ(measured.levels[0].name, std::nullopt);
}

TEST(StyleMeasureRecording, ANewPhraseIsCountedAsOtherUntilItsSecondSighting)
{
    const QString phrase = QStringLiteral("Hi {name},");
    const QString candidate = StyleMeasure::candidateKey(MeasuredTrait::greeting, phrase);
    MeasuredStyle measured;
    StyleMeasure::record(measurement({{MeasuredTrait::greeting, phrase}}), InterfaceSurface::chat, notedKari, measured,
                         daysAgo(1));
    for (const StyleContext& context : {all, chat, notedKariLevel}) {
        EXPECT_EQ(levelOf(measured, context).traits.at("en.greeting").counts,
                  (std::map<QString, double> {{"other", 1.0}}));
    }
    EXPECT_EQ(measured.candidates, (std::map<QString, QDateTime> {{candidate, daysAgo(1)}}));
    EXPECT_EQ(measured.candidatePlaces.at(candidate),
              (MeasuredStyle::CandidateSighting {"en.greeting", {all, chat, notedKariLevel}}));

    StyleMeasure::record(measurement({{MeasuredTrait::greeting, phrase}}), InterfaceSurface::document, std::nullopt,
                         measured, now);
    EXPECT_TRUE(measured.candidates.empty());
    EXPECT_TRUE(measured.candidatePlaces.empty());
    const double fadedDay = levelOf(measured, notedKariLevel).traits.at("en.greeting").counts.at(phrase);
    EXPECT_NEAR(fadedDay, std::exp2(-1.0 / 45), 1e-9);
    EXPECT_FALSE(levelOf(measured, notedKariLevel).traits.at("en.greeting").counts.contains("other"));
    EXPECT_NEAR(countOf(measured, all, "en.greeting", phrase), fadedDay + 1, 1e-9);
    EXPECT_EQ(countOf(measured, StyleContext::ofSurface(InterfaceSurface::document), "en.greeting", phrase), 1.0);
}

TEST(StyleMeasureRecording, APhraseKnownInAnotherLanguageIsCountedAtOnce)
{
    MeasuredStyle measured = style({level(all, {{"de.greeting", {{"Hi {name},", 1}}}})});
    StyleMeasure::record(measurement({{MeasuredTrait::greeting, "Hi {name},"}, {MeasuredTrait::signOff, "none"}}),
                         InterfaceSurface::chat, std::nullopt, measured, now);
    EXPECT_TRUE(measured.candidates.empty());
    EXPECT_EQ(countOf(measured, chat, "en.greeting", "Hi {name},"), 1.0);
    EXPECT_EQ(countOf(measured, chat, "en.signOff", "none"), 1.0);
}

TEST(StyleMeasureRecording, AWeakValueCountsButIsNotALatestValue)
{
    // The surface level holds "yes" firmly where the rest does not, so "yes" is a win for it.
    MeasuredLevel surface = level(chat, {{"en.finalPeriod", {{"yes", 6}}}});
    surface.trials["en.finalPeriod"] = LevelTrial(daysAgo(45), 4, 2);
    MeasuredStyle measured = style({level(all, {{"en.finalPeriod", {{"yes", 10}, {"no", 10}}}}), surface});
    StyleMeasure::record(measurement({{MeasuredTrait::finalPeriod, "yes"}}, 0.5), InterfaceSurface::chat, std::nullopt,
                         measured, now);
    const MeasuredLevel counted = levelOf(measured, chat);
    EXPECT_EQ(counted.traits.at("en.finalPeriod").counts.at("yes"), 6.5);
    EXPECT_FALSE(counted.latest.contains("en.finalPeriod"));
    // Halved over 45 days, then the half-weight win.
    EXPECT_EQ(counted.trials.at("en.finalPeriod"), LevelTrial(now, 2.5, 1));
    EXPECT_FALSE(levelOf(measured, all).trials.contains("en.finalPeriod"));
}

TEST(StyleMeasureRecording, FiveMessagesInARowChangeAHabit)
{
    MeasuredLevel everything = level(all, {{"en.finalPeriod", {{"yes", 20}, {"maybe", 1}}}});
    everything.latest["en.finalPeriod"] = {"yes", "yes", "yes"};
    MeasuredStyle measured = style({everything});
    // Each message in another kind of field, so no narrower level takes the habit over.
    const InterfaceSurface surfaces[] = {InterfaceSurface::singleLine, InterfaceSurface::chat,
                                         InterfaceSurface::document, InterfaceSurface::slide,
                                         InterfaceSurface::general};
    for (std::size_t i = 0; i < std::size(surfaces); ++i) {
        StyleMeasure::record(measurement({{MeasuredTrait::finalPeriod, "no"}}), surfaces[i], std::nullopt, measured,
                             now);
        if (i == 3) {
            EXPECT_EQ(levelOf(measured, all).latest.at("en.finalPeriod"), QStringList({"yes", "no", "no", "no", "no"}));
        }
    }
    const MeasuredLevel changed = levelOf(measured, all);
    EXPECT_EQ(changed.traits.at("en.finalPeriod").counts,
              (std::map<QString, double> {{"yes", 2.5}, {"no", 5}, {"maybe", 1}}));
    EXPECT_FALSE(changed.latest.contains("en.finalPeriod"));
}

TEST(StyleMeasureRecording, FollowingAPersonsHabitLeavesBroaderLatestValuesAlone)
{
    const StylePerson ola = namedPerson(QStringLiteral("Ola Nordmann"));
    MeasuredLevel everything = level(all, {{"en.finalPeriod", {{"yes", 20}, {"no", 6}}}});
    everything.latest["en.finalPeriod"] = {"yes"};
    MeasuredStyle measured =
        style({everything, level(StyleContext::ofPerson(ola.key), {{"en.finalPeriod", {{"no", 6}}}})});
    StyleMeasure::record(measurement({{MeasuredTrait::finalPeriod, "no"}}), InterfaceSurface::chat, ola, measured, now);
    EXPECT_EQ(levelOf(measured, all).latest.at("en.finalPeriod"), QStringList({"yes"}));
    EXPECT_EQ(countOf(measured, all, "en.finalPeriod", "no"), 7.0);
    EXPECT_FALSE(levelOf(measured, chat).latest.contains("en.finalPeriod"));
    EXPECT_EQ(levelOf(measured, StyleContext::ofPerson(ola.key)).latest.at("en.finalPeriod"), QStringList({"no"}));

    // A value against the person's habit is remembered everywhere.
    StyleMeasure::record(measurement({{MeasuredTrait::finalPeriod, "yes"}}), InterfaceSurface::chat, ola, measured,
                         now);
    EXPECT_EQ(levelOf(measured, all).latest.at("en.finalPeriod"), QStringList({"yes", "yes"}));
}

TEST(StyleMeasureRecording, APersonLevelKeepsTheLastSixNameKeys)
{
    MeasuredLevel person = level(notedKariLevel);
    person.name = QStringLiteral("K. Nordmann");
    person.names = {"a", "b", "c", "d", "e", "f"};
    MeasuredStyle measured = style({person});
    StyleMeasure::record(measurement({{MeasuredTrait::length, "short"}}), InterfaceSurface::chat, notedKari, measured,
                         now);
    EXPECT_EQ(levelOf(measured, notedKariLevel).names, QStringList({"b", "c", "d", "e", "f", "karinordmann"}));
    StylePerson renamed = notedKari;
    renamed.name = QStringLiteral("Kari");
    renamed.nameKey = QStringLiteral("c");
    StyleMeasure::record(measurement({{MeasuredTrait::length, "short"}}), InterfaceSurface::chat, renamed, measured,
                         now);
    EXPECT_EQ(levelOf(measured, notedKariLevel).names, QStringList({"b", "c", "d", "e", "f", "karinordmann"}));
    EXPECT_EQ(levelOf(measured, notedKariLevel).name, "Kari");
}

TEST(StyleMeasureRecording, AdoptingMovesANameLevelOntoThePersonsNote)
{
    MeasuredLevel byName = level(kariByName, {{"en.length", {{"short", 2}}}}, daysAgo(10));
    byName.traits["en.length"].updatedAt = daysAgo(10);
    byName.names = {"karinordmann"};
    byName.messages = 2;
    MeasuredLevel otherNote =
        level(StyleContext::ofPerson(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    otherNote.names = {"karinordmann"};
    MeasuredLevel noted = level(notedKariLevel, {{"en.length", {{"short", 1}}}});
    noted.names = {"kari"};
    noted.messages = 1;
    MeasuredStyle measured = style({otherNote, byName, noted});
    measured.candidates["c"] = now;
    measured.candidatePlaces["c"] = {"en.greeting", {all, kariByName}};

    StyleMeasure::adopt(notedKari, measured);
    ASSERT_EQ(measured.levels.size(), 2);
    EXPECT_EQ(measured.levels[0], otherNote);
    const MeasuredLevel adopted = measured.levels[1];
    EXPECT_EQ(adopted.context, notedKariLevel);
    EXPECT_EQ(adopted.messages, 3);
    EXPECT_EQ(adopted.names, QStringList({"kari", "karinordmann"}));
    EXPECT_NEAR(adopted.traits.at("en.length").counts.at("short"), 1 + 2 * std::exp2(-10.0 / 45), 1e-9);
    EXPECT_EQ(measured.candidatePlaces.at("c").places, (std::vector {all, notedKariLevel}));

    // Without a note there is nothing to adopt into.
    MeasuredStyle untouched = style({byName});
    StyleMeasure::adopt(namedPerson(QStringLiteral("Kari Nordmann")), untouched);
    EXPECT_EQ(untouched, style({byName}));
}

TEST(StyleMeasureRecording, MergingTwoLevels)
{
    MeasuredLevel a = level(notedKariLevel, {{"en.length", {{"short", 2}}}}, daysAgo(45));
    a.traits["en.length"].updatedAt = daysAgo(45);
    a.trials["en.length"] = LevelTrial(daysAgo(45), 1, 0);
    a.latest["en.length"] = {"short"};
    a.names = {"kari", "\U0001F600", "k"};
    a.name = QStringLiteral("Kari");
    a.messages = 2;
    MeasuredLevel b = level(kariByName, {{"en.length", {{"long", 1}}}, {"en.emoji", {{"no", 1}}}});
    b.trials = {{"en.length", LevelTrial(now, 0, 1)}, {"en.emoji", LevelTrial(now, 1, 0)}};
    b.latest = {{"en.length", {"long"}}, {"en.emoji", {"no"}}};
    b.names = {"karinordmann", "\uE000", "kari"};
    b.messages = 3;

    const MeasuredLevel merged = StyleMeasure::merged(a, b);
    EXPECT_EQ(merged.context, notedKariLevel);
    EXPECT_EQ(merged.traits.at("en.length"), TraitCounts(now, {{"short", 1}, {"long", 1}}));
    EXPECT_EQ(merged.traits.at("en.emoji"), TraitCounts(now, {{"no", 1}}));
    EXPECT_EQ(merged.trials.at("en.length"), a.trials.at("en.length"));
    EXPECT_EQ(merged.trials.at("en.emoji"), b.trials.at("en.emoji"));
    EXPECT_EQ(merged.latest.at("en.length"), QStringList({"short"}));
    EXPECT_EQ(merged.latest.at("en.emoji"), QStringList({"no"}));
    EXPECT_EQ(merged.messages, 5);
    EXPECT_EQ(merged.lastSeen, now);
    EXPECT_EQ(merged.names, QStringList({"k", "kari", "karinordmann", "\uE000", "\U0001F600"}));
    // b was seen later but has no name.
    EXPECT_EQ(merged.name, "Kari");
}

TEST(StyleMeasureRecording, AChangedHabitCapsTheOtherValuesAtHalfItsCount)
{
    const TraitCounts counts(daysAgo(3), {{"yes", 10}, {"no", 3}, {"maybe", 1}});
    EXPECT_EQ(StyleMeasure::changed(counts, "no"), TraitCounts(daysAgo(3), {{"yes", 1.5}, {"no", 3}, {"maybe", 1}}));
    EXPECT_EQ(StyleMeasure::changed(counts, "never"), TraitCounts(daysAgo(3), {{"yes", 0}, {"no", 0}, {"maybe", 0}}));
}
