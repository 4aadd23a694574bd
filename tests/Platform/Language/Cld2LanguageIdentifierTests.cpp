#include "Platform/Language/Cld2LanguageIdentifier.h"
#include "Services/Learning/StyleMeasureLanguage.h"

#include <gtest/gtest.h>

namespace {

const QString english = QStringLiteral(
    "Thank you for sending the report so quickly. I have read through the figures for the third quarter and "
    "they look much better than we expected. Could we meet on Thursday afternoon to go through the plans for "
    "next year? I would also like to hear what the customers said about the new delivery times.");

// Words and spellings that Danish and Nynorsk write otherwise ("ikke", "hva", "jeg", "hvordan",
// "noen", "fikk", "skulle", "kommer"), in several sentences.
const QString bokmal = QString::fromUtf8(
    "Jeg har lest gjennom rapporten du sendte i går, og jeg synes den ser veldig bra ut. Hva tenker du om å "
    "flytte møtet til torsdag ettermiddag? Vi fikk ikke snakket om budsjettet sist, og jeg vet ikke hvordan "
    "vi skal løse det før noen kommer tilbake fra ferie. Kanskje vi kunne spise lunsj sammen etterpå, hvis du "
    "har tid. Jeg skulle gjerne hørt hva de andre mener om saken også.");

}

TEST(Cld2LanguageIdentifier, FindsEnglishAndBokmalWithAndWithoutHints)
{
    const Cld2LanguageIdentifier identifier;
    EXPECT_EQ(StyleMeasure::language(english, {}, identifier), "en");
    EXPECT_EQ(StyleMeasure::language(english, {"no", "en"}, identifier), "en");
    EXPECT_EQ(StyleMeasure::language(bokmal, {}, identifier), "no");
    EXPECT_EQ(StyleMeasure::language(bokmal, {"no", "en"}, identifier), "no");
    EXPECT_EQ(StyleMeasure::language(bokmal, {}), "no");
}

TEST(Cld2LanguageIdentifier, AShortNorwegianMessageIsNorwegianWithTheHint)
{
    const Cld2LanguageIdentifier identifier;
    EXPECT_EQ(StyleMeasure::language(QString::fromUtf8("Hei, kan du sende meg rapporten før møtet i morgen? Takk!"),
                                     {"no"}, identifier),
              "no");
}

TEST(Cld2LanguageIdentifier, GivesNoAnswerForTextWithoutLanguage)
{
    const Cld2LanguageIdentifier identifier;
    EXPECT_EQ(identifier.mostLikely(QStringLiteral("12 34 56 78 90 ## -- !!"), {}), std::nullopt);
    EXPECT_EQ(identifier.mostLikely(QString(), {"en"}), std::nullopt);
}
