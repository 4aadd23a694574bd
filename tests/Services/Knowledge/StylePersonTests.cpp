#include "KnowledgeNotes.h"
#include "Models/MessageRecipients.h"
#include "Services/Knowledge/KnowledgeIndex.h"
#include "Services/Knowledge/StyleMeasure.h"
#include "Services/Knowledge/StylePerson.h"

#include <gtest/gtest.h>

using KnowledgeNotes::doubtful;
using KnowledgeNotes::note;
using KnowledgeNotes::now;

namespace {

MessageRecipients recipients(const QStringList& to, const QStringList& copied = {})
{
    MessageRecipients result;
    result.to = to;
    result.copied = copied;
    return result;
}

QString keyOf(const KnowledgeEntry& note)
{
    return note.id.toString(QUuid::WithoutBraces).toUpper();
}

}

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

TEST(StylePerson, TheMessageGoesToTheOneNamedToRecipientBesideTheWriter)
{
    const KnowledgeIndex none;
    struct Case {
        const char* what;
        MessageRecipients recipients;
        std::optional<QString> writer;
        std::optional<QString> key;
    };
    const std::vector<Case> cases = {
        {"one recipient, two on copy", recipients({" Kari Nordmann\n"}, {"Per", "Ola"}), std::nullopt,
         "name:karinordmann"},
        {"two recipients", recipients({"Kari", "Per"}), std::nullopt, std::nullopt},
        {"the writer and one other", recipients({"Åse Writer", "Kari"}), "ÅSE writer", "name:kari"},
        {"only the writer", recipients({"Åse Writer"}, {"Kari"}), "Åse Writer", std::nullopt},
        {"no recipient", recipients({}, {"Kari"}), std::nullopt, std::nullopt},
        {"an address", recipients({"kari@example.com"}), std::nullopt, std::nullopt},
        {"an empty key", recipients({"-- !!"}), std::nullopt, std::nullopt},
        {"blank", recipients({" \n"}), std::nullopt, std::nullopt},
        {"no name", recipients({"R2D2"}), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<StylePerson> person = StylePerson::main(c.recipients, c.writer, none);
        EXPECT_EQ(person ? std::optional<QString>(person->key) : std::nullopt, c.key) << c.what;
    }
    const std::optional<StylePerson> kari = StylePerson::main(recipients({" Kari Nordmann\n"}), std::nullopt, none);
    ASSERT_TRUE(kari);
    EXPECT_EQ(kari->name, "Kari Nordmann");
    EXPECT_EQ(kari->nameKey, "karinordmann");
    EXPECT_FALSE(kari->noteID);
}

TEST(StylePerson, ARecipientIsMatchedToItsPersonNote)
{
    KnowledgeEntry karin = note(KnowledgeKind::person, "Karin Berg", {"Kári Nordmann-Berg"});
    KnowledgeEntry kariOld = note(KnowledgeKind::person, "Kari Nordmann");
    KnowledgeEntry kariNew = note(KnowledgeKind::person, "Kari Hansen", {"Kari H"});
    kariNew.confirmed = now.addDays(1);
    KnowledgeEntry per = note(KnowledgeKind::person, "Per", {"Per Hansen"});
    const KnowledgeEntry project = note(KnowledgeKind::project, "Ola Olsen");
    const KnowledgeEntry doubtfulOla = doubtful(note(KnowledgeKind::person, "Ola"));
    KnowledgeEntry splitOla = note(KnowledgeKind::person, "Ola Berg");
    splitOla.overrides = {QUuid::createUuid()};
    const KnowledgeEntry shortName = note(KnowledgeKind::person, "Al Bo");
    const KnowledgeIndex people({karin, kariOld, kariNew, per, project, doubtfulOla, splitOla, shortName});

    struct Case {
        const char* what;
        QString name;
        std::optional<QString> key;
    };
    const std::vector<Case> cases = {
        {"an alias apart from case and accents, though another note shares a word", "KARI nordmann-berg", keyOf(karin)},
        {"a first name in two notes goes to the later confirmation", "Kari", keyOf(kariNew)},
        {"all of a full name's words in a note", "Kari Nordmann", keyOf(kariOld)},
        {"a one-word subject never stands for a longer name", "Per Olsen", std::nullopt},
        {"every word of a two-word alias in a longer name", "Per Hansen Berg", keyOf(per)},
        {"only person notes", "Ola Olsen", std::nullopt},
        {"no doubtful note", "Ola", std::nullopt},
        {"no split note", "Ola Berg", std::nullopt},
        {"a name without index words", "Al Bo", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<KnowledgeEntry> found = StylePerson::note(c.name, people);
        EXPECT_EQ(found ? std::optional<QString>(keyOf(*found)) : std::nullopt, c.key) << c.what;
    }

    const std::optional<StylePerson> matched = StylePerson::main(recipients({"Kari"}), std::nullopt, people);
    ASSERT_TRUE(matched);
    EXPECT_EQ(matched->key, keyOf(kariNew));
    EXPECT_EQ(matched->noteID, kariNew.id);
    EXPECT_EQ(matched->name, "Kari");
    EXPECT_EQ(matched->nameKey, "kari");
    const std::optional<StylePerson> unmatched = StylePerson::main(recipients({"Ola"}), std::nullopt, people);
    ASSERT_TRUE(unmatched);
    EXPECT_EQ(unmatched->key, "name:ola");
    EXPECT_FALSE(unmatched->noteID);
}
