#include "Services/Knowledge/KnowledgeScope.h"
#include "Services/Knowledge/SupportPlace.h"

#include <gtest/gtest.h>

TEST(KnowledgeScope, CleanedNamesReadWithSingleSpaces)
{
    struct Case {
        const char* what;
        QString text;
        QString cleaned;
    };
    const std::vector<Case> cases = {
        {"a line break and a right-to-left override", "Kari\nNord\u202Emann", "Kari Nord mann"},
        {"runs of blanks and tabs", "  Kari \t  Nordmann ", "Kari Nordmann"},
        {"line and paragraph separators", "Kari\u2028Nordmann\u2029", "Kari Nordmann"},
        {"NUL, DEL and C1 controls", QString("Ann") + QChar(0) + "Lee\u007FBo\u0085Ek", "Ann Lee Bo Ek"},
        {"isolates and marks", "\u2066Åse\u2069\u200F\u061COla", "Åse Ola"},
        {"a no-break space", "Åse\u00A0Ødegård", "Åse Ødegård"},
        {"a joiner inside an emoji stays", "Team 👩‍💻", "Team 👩‍💻"},
        {"40 characters", QString(40, QLatin1Char('a')), QString(40, QLatin1Char('a'))},
        {"40 characters of a letter and an accent", QString("e\u0301").repeated(40), QString("e\u0301").repeated(40)},
        {"five digits are safe", "Room 12345", "Room 12345"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeScope::cleaned(c.text, "fallback"), c.cleaned) << c.what;
    }
}

TEST(KnowledgeScope, CleanedGivesTheFallbackForEachReason)
{
    struct Case {
        const char* what;
        QString text;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"all blank", " \t\n\u3000"},
        {"only controls", "\u200E\u0007"},
        {"41 characters", QString(41, QLatin1Char('a'))},
        {"41 characters once spacing collapses",
         QString(20, QLatin1Char('a')) + "     " + QString(20, QLatin1Char('b'))},
        {"an e-mail address", "kari@example.com"},
        {"a web address", "www.example.no"},
        {"six digits", "Room 123456"},
        {"six digits apart", "Ring 12 34 56"},
        {"a colon", "Re: Budget"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeScope::cleaned(c.text, "fallback"), "fallback") << c.what;
    }
}

TEST(KnowledgeScope, UnsafeControlsAreExactlyTheListedRanges)
{
    struct Case {
        char32_t scalar;
        bool unsafe;
    };
    const std::vector<Case> cases = {
        {0x00, true},    {0x0A, true},    {0x1F, true},    {0x20, false},   {0x7E, false},   {0x7F, true},
        {0x9F, true},    {0xA0, false},   {0x061B, false}, {0x061C, true},  {0x200D, false}, {0x200E, true},
        {0x200F, true},  {0x2028, false}, {0x2029, false}, {0x202A, true},  {0x202E, true},  {0x202F, false},
        {0x2065, false}, {0x2066, true},  {0x2069, true},  {0x206A, false}, {0xFEFF, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeScope::isUnsafeControl(c.scalar), c.unsafe) << std::hex << static_cast<unsigned>(c.scalar);
    }
}

TEST(KnowledgeScope, MadeFromAPlace)
{
    struct Case {
        const char* what;
        SupportPlace place;
        KnowledgeScope::Kind kind;
        QString name;
        QString label;
        QString phrase;
    };
    const std::vector<Case> cases = {
        {"an app",
         {"a:mail|chat", std::nullopt, std::nullopt, "Mail", InterfaceSurface::chat},
         KnowledgeScope::Kind::place,
         "Mail",
         "In Mail",
         "in Mail"},
        {"only a kind of field",
         {"a:|document", std::nullopt, std::nullopt, std::nullopt, InterfaceSurface::document},
         KnowledgeScope::Kind::place,
         "documents and email",
         "In documents and email",
         "in documents and email"},
        {"neither",
         {"a:|", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         KnowledgeScope::Kind::place,
         "this place",
         "In this place",
         "in this place"},
        {"a person in an app",
         {"p:name:anna", std::nullopt, "Anna\n\u202EBerg", "Mail", InterfaceSurface::chat},
         KnowledgeScope::Kind::person,
         "Anna Berg",
         "For Anna Berg",
         "for Anna Berg"},
        {"a person name of 41 characters",
         {"p:x", std::nullopt, QString(41, 'a'), std::nullopt, std::nullopt},
         KnowledgeScope::Kind::person,
         "one person",
         "For one person",
         "for one person"},
        {"a person name that is an e-mail address",
         {"p:x", std::nullopt, "anna@example.com", std::nullopt, std::nullopt},
         KnowledgeScope::Kind::person,
         "one person",
         "For one person",
         "for one person"},
        {"a person name with a colon",
         {"p:x", std::nullopt, "Re: Anna", std::nullopt, std::nullopt},
         KnowledgeScope::Kind::person,
         "one person",
         "For one person",
         "for one person"},
        {"an app name that cannot be used",
         {"a:x|", std::nullopt, std::nullopt, "www.example.com", std::nullopt},
         KnowledgeScope::Kind::place,
         "one place",
         "In one place",
         "in one place"},
    };
    for (const Case& c : cases) {
        const KnowledgeScope scope = KnowledgeScope::make(c.place);
        EXPECT_EQ(scope.kind, c.kind) << c.what;
        EXPECT_EQ(scope.name, c.name) << c.what;
        EXPECT_EQ(scope.context, c.place.key) << c.what;
        EXPECT_EQ(scope.label(), c.label) << c.what;
        EXPECT_EQ(scope.phrase(), c.phrase) << c.what;
    }
}
