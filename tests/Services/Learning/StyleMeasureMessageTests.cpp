#include "FakeLanguageIdentifier.h"
#include "Services/Learning/StyleMeasureMessage.h"

#include <gtest/gtest.h>

namespace {

using Values = std::map<MeasuredTrait, QString>;

const std::optional<QString> kariName = QStringLiteral("Kari Nordmann");
const std::optional<QString> ola = QStringLiteral("Ola Nordmann");

const QString letter = QStringLiteral("Hi Kari,\n"
                                      "The draft for the spring campaign is attached, have a look when you can.\n"
                                      "Best regards\n"
                                      "Ola Nordmann");

StyleMeasure::Measurement
measured(const QString& text, InterfaceSurface surface, const std::optional<QString>& baseline = std::nullopt,
         const std::optional<QString>& fallbackLanguage = std::nullopt,
         std::optional<LanguageIdentifier::Guess> guess = LanguageIdentifier::Guess {"en", 0.9})
{
    const FakeLanguageIdentifier identifier(std::move(guess));
    return StyleMeasure::measure(text, surface, kariName, ola, baseline, true, {"en"}, fallbackLanguage, identifier);
}

}

TEST(StyleMeasureMessage, KindsOfFieldMeasureTheirHabits)
{
    for (const MeasuredTrait trait : allMeasuredTraits) {
        EXPECT_FALSE(StyleMeasure::measures(trait, InterfaceSurface::search));
        EXPECT_FALSE(StyleMeasure::measures(trait, InterfaceSurface::code));
        EXPECT_EQ(StyleMeasure::measures(trait, InterfaceSurface::slide), !isPhrase(trait));
        EXPECT_EQ(StyleMeasure::measures(trait, InterfaceSurface::terminal), !isPhrase(trait));
        for (const InterfaceSurface surface : {InterfaceSurface::singleLine, InterfaceSurface::chat,
                                               InterfaceSurface::document, InterfaceSurface::general}) {
            EXPECT_TRUE(StyleMeasure::measures(trait, surface));
        }
    }
}

TEST(StyleMeasureMessage, EmojiAndEmoticons)
{
    for (const char* text :
         {"Sounds good :) thanks", "Fine by me ;-P", "Nice \U0001F600", "Love it \u2764\uFE0F", "(:D)"}) {
        EXPECT_TRUE(StyleMeasure::containsEmoji(QString::fromUtf8(text))) << text;
    }
    for (const char* text : {"a:) b", "see :Pa", "At 10:30 (roughly)", "::) no", "Plain text", "\u2764 alone"}) {
        EXPECT_FALSE(StyleMeasure::containsEmoji(QString::fromUtf8(text))) << text;
    }
}

TEST(StyleMeasureMessage, ShortMessagesMeasureFewerHabits)
{
    const Values fiveWords = StyleMeasure::values("Great, see you there!", 4 + 1, kariName, ola);
    EXPECT_EQ(fiveWords.at(MeasuredTrait::length), "short");
    EXPECT_EQ(fiveWords.at(MeasuredTrait::exclamation), "yes");
    EXPECT_EQ(fiveWords.at(MeasuredTrait::emoji), "no");
    EXPECT_FALSE(fiveWords.contains(MeasuredTrait::greeting));
    EXPECT_FALSE(fiveWords.contains(MeasuredTrait::signOff));

    const Values twoWords = StyleMeasure::values("thanks Kari", 2, kariName, ola);
    EXPECT_EQ(twoWords,
              (Values {{MeasuredTrait::length, "short"},
                       {MeasuredTrait::finalPeriod, "no"},
                       {MeasuredTrait::initialCapital, "no"}}));

    EXPECT_EQ(StyleMeasure::values("a != b here", 4, kariName, ola).at(MeasuredTrait::exclamation), "no");
    EXPECT_EQ(StyleMeasure::values("Can you send me the file today", 7, kariName, ola).at(MeasuredTrait::greeting),
              "none");
}

TEST(StyleMeasureMessage, LengthBoundaries)
{
    for (const auto& [words, length] : std::vector<std::pair<qsizetype, const char*>> {
             {29, "short"}, {30, "medium"}, {119, "medium"}, {120, "long"}}) {
        EXPECT_EQ(StyleMeasure::values("word", words, std::nullopt, std::nullopt).at(MeasuredTrait::length), length)
            << words;
    }
}

TEST(StyleMeasureMessage, ALetterIsMeasuredWhole)
{
    const StyleMeasure::Measurement measurement = measured(letter, InterfaceSurface::document);
    EXPECT_EQ(measurement.language, "en");
    EXPECT_EQ(measurement.values.at(MeasuredTrait::language), "en");
    EXPECT_EQ(measurement.values.at(MeasuredTrait::greeting), "Hi {name},");
    EXPECT_EQ(measurement.values.at(MeasuredTrait::signOff), "Best regards");
    EXPECT_EQ(measurement.values.at(MeasuredTrait::length), "short");
    EXPECT_EQ(measurement.values.at(MeasuredTrait::emoji), "no");
    for (const auto& [trait, value] : measurement.values) {
        EXPECT_EQ(measurement.weights.at(trait), 1.0) << toRaw(trait).toStdString();
    }
}

TEST(StyleMeasureMessage, SlidesDropPhrasesAndSearchAndCodeMeasureNothing)
{
    const StyleMeasure::Measurement slide = measured(letter, InterfaceSurface::slide);
    EXPECT_FALSE(slide.values.contains(MeasuredTrait::greeting));
    EXPECT_FALSE(slide.values.contains(MeasuredTrait::signOff));
    EXPECT_FALSE(slide.weights.contains(MeasuredTrait::greeting));
    EXPECT_EQ(slide.values.at(MeasuredTrait::language), "en");

    EXPECT_EQ(measured(letter, InterfaceSurface::search), StyleMeasure::Measurement {});
    EXPECT_EQ(measured(letter, InterfaceSurface::code), StyleMeasure::Measurement {});
}

TEST(StyleMeasureMessage, NothingIsMeasuredFromAnEmptyMessageOrOneWithSuggestedText)
{
    const FakeLanguageIdentifier identifier(LanguageIdentifier::Guess {"en", 0.9});
    EXPECT_EQ(measured(" \n\t", InterfaceSurface::chat, std::nullopt, QStringLiteral("en")),
              StyleMeasure::Measurement {});
    EXPECT_EQ(
        StyleMeasure::measure(letter, InterfaceSurface::chat, kariName, ola, std::nullopt, false, {}, "en", identifier),
        StyleMeasure::Measurement {});
}

TEST(StyleMeasureMessage, AFallbackLanguageNamesTheMeasurementButIsNotCounted)
{
    const QString text = QStringLiteral("Takk for sist, vi ses snart igjen.");
    const StyleMeasure::Measurement fallback =
        measured(text, InterfaceSurface::chat, std::nullopt, QStringLiteral("nb-NO"), std::nullopt);
    EXPECT_EQ(fallback.language, "no");
    EXPECT_FALSE(fallback.values.contains(MeasuredTrait::language));

    const StyleMeasure::Measurement unknown =
        measured(text, InterfaceSurface::chat, std::nullopt, std::nullopt, LanguageIdentifier::Guess {"no", 0.5});
    EXPECT_EQ(unknown.language, std::nullopt);
    EXPECT_FALSE(unknown.values.contains(MeasuredTrait::language));
    EXPECT_TRUE(unknown.values.contains(MeasuredTrait::finalPeriod));
}

TEST(StyleMeasureMessage, AHabitKeptFromThePastedTextWeighsAQuarter)
{
    const QString pasted = QStringLiteral("We can meet tomorrow at noon in the small room.");
    const StyleMeasure::Measurement kept =
        measured(QStringLiteral("We can meet tomorrow at noon in the big room."), InterfaceSurface::chat, pasted);
    EXPECT_EQ(kept.values.at(MeasuredTrait::finalPeriod), "yes");
    EXPECT_EQ(kept.weights.at(MeasuredTrait::finalPeriod), 0.25);
    EXPECT_EQ(kept.weights.at(MeasuredTrait::initialCapital), 0.25);
    EXPECT_EQ(kept.weights.at(MeasuredTrait::exclamation), 0.25);
    for (const MeasuredTrait trait :
         {MeasuredTrait::length, MeasuredTrait::greeting, MeasuredTrait::signOff, MeasuredTrait::language}) {
        EXPECT_EQ(kept.weights.at(trait), 1.0) << toRaw(trait).toStdString();
    }

    const StyleMeasure::Measurement added =
        measured(pasted, InterfaceSurface::chat, QStringLiteral("We can meet tomorrow at noon in the small room"));
    EXPECT_EQ(added.values.at(MeasuredTrait::finalPeriod), "yes");
    EXPECT_EQ(added.weights.at(MeasuredTrait::finalPeriod), 1.0);
}
