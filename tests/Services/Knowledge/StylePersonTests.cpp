#include "Services/Knowledge/StyleMeasure.h"
#include "Services/Knowledge/StylePerson.h"

#include <gtest/gtest.h>

TEST(StylePerson, IsNameNeedsTwoLettersAndFewerNumbers)
{
    struct Case {
        QString text;
        bool isName;
    };
    const std::vector<Case> cases = {
        {"a1", false}, // one letter
        {"ab12", false}, // as many numbers as letters
        {"abc12", true}, // more letters than numbers
        {"R2D2", false},       {"12 ½ ab", false}, {"Ola 2", true}, {"K.", false},
        {"Rene\u0301e", true}, {"李小龍", true},   {"...", false},  {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StylePerson::isName(c.text), c.isName) << c.text.toStdString();
    }
}

TEST(StylePerson, NameKeyIsTheRecipientKey)
{
    EXPECT_EQ(StylePerson::nameKeyOf("Kari Nordmann"), "karinordmann");
    EXPECT_EQ(StylePerson::nameKeyOf("O'Brien, Pat"), "obrienpat");
    EXPECT_EQ(StylePerson::nameKeyOf("kari@example.com"), "kari@examplecom");
    EXPECT_EQ(StylePerson::nameKeyOf("-- !!"), "");
}

TEST(StylePerson, FirstNameIsTheFirstWordOrTheWholeName)
{
    const auto firstName = [](const QString& name) {
        StylePerson person;
        person.name = name;
        return person.firstName();
    };
    EXPECT_EQ(firstName("Kari Marie Nordmann"), "Kari");
    EXPECT_EQ(firstName("Kari\u00A0Nordmann"), "Kari");
    EXPECT_EQ(firstName("Kari"), "Kari");
    EXPECT_EQ(firstName("O'Brien"), "O'Brien");
    EXPECT_EQ(firstName(""), "");
}

TEST(StyleMeasure, EveryKindOfFieldHasAPlaceName)
{
    const std::vector<std::pair<InterfaceSurface, QString>> names = {
        {InterfaceSurface::singleLine, "single-line fields"},
        {InterfaceSurface::chat, "chat"},
        {InterfaceSurface::document, "documents and email"},
        {InterfaceSurface::slide, "slides"},
        {InterfaceSurface::search, "search fields"},
        {InterfaceSurface::terminal, "terminals"},
        {InterfaceSurface::code, "code editors"},
        {InterfaceSurface::general, "text fields"},
    };
    ASSERT_EQ(names.size(), allInterfaceSurfaces.size());
    for (const auto& [surface, name] : names) {
        EXPECT_EQ(StyleMeasure::placeName(surface), name) << toRaw(surface).toStdString();
    }
}
