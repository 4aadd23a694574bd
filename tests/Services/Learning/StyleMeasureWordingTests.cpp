#include "HandBuiltStyle.h"
#include "Services/Learning/StyleMeasureWording.h"

#include <gtest/gtest.h>

using namespace HandBuiltStyle;

namespace {

ResolvedTrait habit(MeasuredTrait trait, const QString& value, const StyleContext& context = all)
{
    return {trait, value, context, 0.9, 5};
}

}

TEST(StyleMeasureWording, PhrasesOfHabitValues)
{
    struct Case {
        MeasuredTrait trait;
        const char* value;
        std::optional<QString> firstName;
        std::optional<QString> phrase;
    };
    const std::vector<Case> cases = {
        {MeasuredTrait::greeting, "Hi {name},", "Kari", QString::fromUtf8("opens “Hi Kari,”")},
        {MeasuredTrait::greeting, "Hi {name},", std::nullopt, QString::fromUtf8("opens “Hi [name],”")},
        {MeasuredTrait::greeting, "Hi {Name}", "Kari", QString::fromUtf8("opens “Hi {Name}”")},
        {MeasuredTrait::greeting, "none", "Kari", "no greeting"},
        {MeasuredTrait::greeting, "other", "Kari", "opens with a greeting of their own"},
        {MeasuredTrait::signOff, "Best, {me}", "Kari", QString::fromUtf8("signs off “Best, [own name]”")},
        {MeasuredTrait::signOff, "none", std::nullopt, "no sign-off"},
        {MeasuredTrait::signOff, "other", std::nullopt, "signs off in their own words"},
        {MeasuredTrait::length, "short", std::nullopt, "short"},
        {MeasuredTrait::length, "medium", std::nullopt, "medium length"},
        {MeasuredTrait::length, "long", std::nullopt, "long"},
        {MeasuredTrait::length, "huge", std::nullopt, std::nullopt},
        {MeasuredTrait::language, "no", std::nullopt, "writes Norwegian"},
        {MeasuredTrait::language, "de", std::nullopt, "writes German"},
        {MeasuredTrait::paragraphBreaks, "yes", std::nullopt, "paragraphs in longer text"},
        {MeasuredTrait::paragraphBreaks, "no", std::nullopt, "one paragraph"},
        {MeasuredTrait::bulletLists, "yes", std::nullopt, "bullet lists"},
        {MeasuredTrait::bulletLists, "no", std::nullopt, "no lists"},
        {MeasuredTrait::finalPeriod, "yes", std::nullopt, "full stop at the end"},
        {MeasuredTrait::finalPeriod, "Yes", std::nullopt, "no full stop at the end"},
        {MeasuredTrait::initialCapital, "yes", std::nullopt, std::nullopt},
        {MeasuredTrait::initialCapital, "no", std::nullopt, "starts in lowercase"},
        {MeasuredTrait::exclamation, "yes", std::nullopt, "exclamation marks"},
        {MeasuredTrait::exclamation, "no", std::nullopt, "no exclamation marks"},
        {MeasuredTrait::emoji, "yes", std::nullopt, "emoji"},
        {MeasuredTrait::emoji, "no", std::nullopt, "no emoji"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StyleMeasure::phrase(c.trait, c.value, c.firstName), c.phrase)
            << toRaw(c.trait).toStdString() << " " << c.value;
    }
}

TEST(StyleMeasureWording, LanguageNames)
{
    EXPECT_EQ(StyleMeasure::languageName("no"), "Norwegian");
    EXPECT_EQ(StyleMeasure::languageName("en"), "English");
    EXPECT_EQ(StyleMeasure::languageName("sv"), "Swedish");
    EXPECT_EQ(StyleMeasure::languageName("qqq"), "QQQ");
}

TEST(StyleMeasureWording, OneSentenceOfTheHabitsInEffect)
{
    const std::map<MeasuredTrait, ResolvedTrait> broad = {
        {MeasuredTrait::language, habit(MeasuredTrait::language, "no")},
        {MeasuredTrait::greeting, habit(MeasuredTrait::greeting, "Hei {name},", chat)},
        {MeasuredTrait::initialCapital, habit(MeasuredTrait::initialCapital, "yes")},
        {MeasuredTrait::emoji, habit(MeasuredTrait::emoji, "no")},
    };
    EXPECT_EQ(StyleMeasure::line(broad, InterfaceSurface::chat, kari, {}),
              QString::fromUtf8("In chat: writes Norwegian, opens “Hei Kari,”, no emoji."));
    EXPECT_EQ(StyleMeasure::line(broad, InterfaceSurface::document, std::nullopt, {MeasuredTrait::language}),
              QString::fromUtf8("In documents and email: opens “Hei [name],”, no emoji."));

    std::map<MeasuredTrait, ResolvedTrait> personal = broad;
    personal[MeasuredTrait::signOff] = habit(MeasuredTrait::signOff, "Klem, {me}", kariLevel);
    EXPECT_EQ(StyleMeasure::line(personal, InterfaceSurface::chat, kari, {}),
              QString::fromUtf8("With Kari in chat: writes Norwegian, opens “Hei Kari,”, signs off “Klem, [own "
                                "name]”, no emoji."));
    // The person's own habit left out, the rest is no longer theirs.
    EXPECT_EQ(StyleMeasure::line(personal, InterfaceSurface::chat, kari, {MeasuredTrait::signOff}),
              StyleMeasure::line(broad, InterfaceSurface::chat, kari, {}));

    const std::map<MeasuredTrait, ResolvedTrait> wordless = {
        {MeasuredTrait::initialCapital, habit(MeasuredTrait::initialCapital, "yes", kariLevel)}};
    EXPECT_EQ(StyleMeasure::line(wordless, InterfaceSurface::chat, kari, {}), std::nullopt);
    EXPECT_EQ(StyleMeasure::line({}, InterfaceSurface::chat, kari, {}), std::nullopt);
}

TEST(StyleMeasureWording, HabitsInEffectListOnlyWhatALevelDecides)
{
    MeasuredLevel person = level(kariLevel, {{"no.greeting", {{"Hei {name},", 4}}}});
    const MeasuredStyle measured =
        style({level(all, {{"language", {{"no", 6}}}, {"no.emoji", {{"no", 6}}}, {"no.finalPeriod", {{"yes", 8}}}}),
               level(chat, {{"no.emoji", {{"yes", 5}}}}), person});

    EXPECT_EQ(StyleMeasure::habitsInEffect(measured.levels[0], measured, now),
              QStringList({"writes Norwegian", "full stop at the end", "no emoji"}));
    EXPECT_EQ(StyleMeasure::habitsInEffect(measured.levels[1], measured, now), QStringList({"emoji"}));
    EXPECT_EQ(StyleMeasure::habitsInEffect(measured.levels[2], measured, now),
              QStringList({QString::fromUtf8("opens “Hei [name],”")}));

    person.name = QStringLiteral("Kari Nordmann");
    const MeasuredStyle named = style({measured.levels[0], measured.levels[1], person});
    EXPECT_EQ(StyleMeasure::habitsInEffect(named.levels[2], named, now),
              QStringList({QString::fromUtf8("opens “Hei Kari,”")}));
    person.name = QStringLiteral("kari@example.com");
    const MeasuredStyle unsafe = style({measured.levels[0], measured.levels[1], person});
    EXPECT_EQ(StyleMeasure::habitsInEffect(unsafe.levels[2], unsafe, now),
              QStringList({QString::fromUtf8("opens “Hei [name],”")}));
}
