#include "Services/Knowledge/KnowledgeSupport.h"
#include "Services/Knowledge/StylePerson.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());

QDateTime daysAfterStart(double days)
{
    return start.addMSecs(static_cast<qint64>(days * 86400000.0));
}

SupportPlace appPlace(const QString& app, InterfaceSurface surface = InterfaceSurface::chat)
{
    return SupportPlace::make(std::nullopt, app, surface);
}

StylePerson person(const QString& name, std::optional<QUuid> noteID = std::nullopt)
{
    const QString nameKey = StylePerson::nameKeyOf(name);
    const QString key = noteID ? noteID->toString(QUuid::WithoutBraces).toUpper() : QStringLiteral("name:") + nameKey;
    return StylePerson {key, name, nameKey, noteID};
}

SupportPlace personPlace(const QString& name, const QString& app = QStringLiteral("Mail"))
{
    return SupportPlace::make(person(name), app, InterfaceSurface::document);
}

QStringList keysOf(const KnowledgeSupport& support)
{
    QStringList keys;
    for (const KnowledgeSupport::Context& context : support.contexts) {
        keys.append(context.key);
    }
    return keys;
}

// Contexts for the places "a:app 1|chat" up to "a:app N|chat", one message each at the start.
KnowledgeSupport supportOfApps(int count, int firstNumber = 1)
{
    KnowledgeSupport support;
    for (int number = firstNumber; number < firstNumber + count; ++number) {
        support.add(appPlace(QStringLiteral("App %1").arg(number)), KnowledgeSource::typed, start);
    }
    return support;
}

}

TEST(KnowledgeSupport, FirstMessageMakesAContextOfWeightOne)
{
    KnowledgeSupport support;
    support.add(appPlace("Mail", InterfaceSurface::document), KnowledgeSource::dictated, start);

    ASSERT_EQ(support.contexts.size(), 1u);
    const KnowledgeSupport::Context& context = support.contexts.front();
    EXPECT_EQ(context.key, "a:mail|document");
    EXPECT_EQ(context.person, std::nullopt);
    EXPECT_EQ(context.surface, InterfaceSurface::document);
    EXPECT_EQ(context.apps, QStringList {"Mail"});
    EXPECT_DOUBLE_EQ(context.weight, 1.0);
    EXPECT_EQ(context.messages, 0);
    EXPECT_EQ(context.dictations, 1);
    EXPECT_EQ(context.first, start);
    EXPECT_EQ(context.last, start);
    EXPECT_FALSE(support.other.has_value());
}

TEST(KnowledgeSupport, WeightHalvesEveryNinetyDays)
{
    struct Case {
        const char* what;
        double secondDay;
        double weight;
        QDateTime first;
        QDateTime last;
    };
    const std::vector<Case> cases = {
        {"a second message 90 days later", 90, 1.5, start, daysAfterStart(90)},
        {"a message dated 90 days before the last", -90, 1.5, daysAfterStart(-90), start},
        {"a second message on the same date", 0, 2.0, start, start},
        {"a second message 180 days later", 180, 1.25, start, daysAfterStart(180)},
    };
    for (const Case& c : cases) {
        KnowledgeSupport support;
        support.add(appPlace("Mail"), KnowledgeSource::typed, start);
        support.add(appPlace("Mail"), KnowledgeSource::typed, daysAfterStart(c.secondDay));
        ASSERT_EQ(support.contexts.size(), 1u) << c.what;
        const KnowledgeSupport::Context& context = support.contexts.front();
        EXPECT_DOUBLE_EQ(context.weight, c.weight) << c.what;
        EXPECT_EQ(context.messages, 2) << c.what;
        EXPECT_EQ(context.first, c.first) << c.what;
        EXPECT_EQ(context.last, c.last) << c.what;
    }

    KnowledgeSupport support;
    support.add(appPlace("Mail"), KnowledgeSource::typed, start);
    const KnowledgeSupport::Context& context = support.contexts.front();
    EXPECT_DOUBLE_EQ(context.weightAt(daysAfterStart(90)), 0.5);
    EXPECT_DOUBLE_EQ(context.weightAt(daysAfterStart(-30)), 1.0) << "nothing fades backwards";
}

TEST(KnowledgeSupport, AppNamesFoldIntoOneKeyAndStayAsWritten)
{
    KnowledgeSupport support;
    support.add(appPlace("Mail"), KnowledgeSource::typed, start);
    support.add(appPlace("MÁIL"), KnowledgeSource::typed, daysAfterStart(1));
    support.add(appPlace("Ｍａｉｌ"), KnowledgeSource::typed, daysAfterStart(2));
    support.add(appPlace("Mail", InterfaceSurface::document), KnowledgeSource::typed, daysAfterStart(3));

    EXPECT_EQ(keysOf(support), (QStringList {"a:mail|chat", "a:mail|document"}));
    EXPECT_EQ(support.contexts.front().apps, (QStringList {"Mail", "MÁIL", "Ｍａｉｌ"}));
    EXPECT_EQ(support.contexts.front().messages, 3);
}

TEST(KnowledgeSupport, PlaceKeys)
{
    const QUuid noteID("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}");
    struct Case {
        const char* what;
        SupportPlace place;
        QString key;
        std::optional<QString> formerKey;
        QString phrase;
    };
    const std::vector<Case> cases = {
        {"a person by name", SupportPlace::make(person("Anna Berg"), "Mail", InterfaceSurface::chat), "p:name:annaberg",
         std::nullopt, "to Anna Berg in Mail"},
        {"a person matched to a note", SupportPlace::make(person("Anna Berg", noteID), "Mail", InterfaceSurface::chat),
         "p:6BA7B810-9DAD-11D1-80B4-00C04FD430C8", QString("p:name:annaberg"), "to Anna Berg in Mail"},
        {"a person in an unknown kind of field", SupportPlace::make(person("Anna"), std::nullopt, std::nullopt),
         "p:name:anna", std::nullopt, "to Anna"},
        {"an app and a kind of field", SupportPlace::make(std::nullopt, "  Slack ", InterfaceSurface::chat),
         "a:slack|chat", std::nullopt, "in   Slack "},
        {"a kind of field without an app", SupportPlace::make(std::nullopt, std::nullopt, InterfaceSurface::document),
         "a:|document", std::nullopt, "in documents and email"},
        {"an empty app is no app", SupportPlace::make(std::nullopt, "", InterfaceSurface::chat), "a:|chat",
         std::nullopt, "in chat"},
        {"nothing known", SupportPlace::make(std::nullopt, std::nullopt, std::nullopt), "a:|", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.place.key, c.key) << c.what;
        EXPECT_EQ(c.place.formerKey, c.formerKey) << c.what;
        EXPECT_EQ(c.place.phrase(), c.phrase) << c.what;
    }
}

TEST(KnowledgeSupport, AppsKeepTheFourMostRecentlyUsed)
{
    KnowledgeSupport support;
    int day = 0;
    const auto send = [&](const QString& app) {
        support.add(personPlace("Anna", app), KnowledgeSource::typed, daysAfterStart(day++));
        return support.contexts.front().apps;
    };
    send("Mail");
    send("Slack");
    send("Notes");
    EXPECT_EQ(send("Teams"), (QStringList {"Mail", "Slack", "Notes", "Teams"}));
    EXPECT_EQ(send("Signal"), (QStringList {"Slack", "Notes", "Teams", "Signal"})) << "a fifth app drops the oldest";
    EXPECT_EQ(send("Slack"), (QStringList {"Notes", "Teams", "Signal", "Slack"})) << "a listed app moves to the end";
    EXPECT_EQ(send(""), (QStringList {"Notes", "Teams", "Signal", "Slack"})) << "an empty app adds nothing";
    EXPECT_EQ(support.contexts.size(), 1u) << "a person counts under one key whatever the app";
}

TEST(KnowledgeSupport, PersonNameFollowsTheLatestMessage)
{
    KnowledgeSupport support;
    support.add(personPlace("anna berg"), KnowledgeSource::typed, start);
    support.add(personPlace("Anna Berg"), KnowledgeSource::typed, daysAfterStart(1));
    ASSERT_EQ(support.contexts.size(), 1u);
    EXPECT_EQ(support.contexts.front().person, "Anna Berg");
}

TEST(KnowledgeSupport, AThirteenthPlaceFoldsTheWeakestIntoOther)
{
    struct Case {
        const char* what;
        int olderPosition; // the context given an older message, or -1 for none
        QString foldedKey;
    };
    const std::vector<Case> cases = {
        {"equal weights fold the earliest", -1, "p:name:person1"},
        {"the weakest at the message's date", 6, "p:name:person7"},
    };
    for (const Case& c : cases) {
        KnowledgeSupport support;
        for (int number = 1; number <= 12; ++number) {
            const double day = number - 1 == c.olderPosition ? -200 : 0;
            support.add(personPlace(QStringLiteral("Person %1").arg(number)), KnowledgeSource::typed,
                        daysAfterStart(day));
        }
        support.add(appPlace("Slack"), KnowledgeSource::dictated, daysAfterStart(10));

        EXPECT_EQ(support.contexts.size(), 12u) << c.what;
        EXPECT_FALSE(keysOf(support).contains(c.foldedKey)) << c.what;
        EXPECT_EQ(support.contexts.back().key, "a:slack|chat") << c.what;
        ASSERT_TRUE(support.other.has_value()) << c.what;
        const KnowledgeSupport::Context& other = *support.other;
        EXPECT_EQ(other.key, "other") << c.what;
        EXPECT_EQ(other.person, std::nullopt) << c.what;
        EXPECT_EQ(other.surface, std::nullopt) << c.what;
        EXPECT_EQ(other.people, 1) << c.what;
        EXPECT_EQ(other.messages, 1) << c.what;
        EXPECT_EQ(other.apps, QStringList {"Mail"}) << c.what;
        EXPECT_EQ(support.people(), 12) << c.what;
        EXPECT_EQ(support.count(), 13) << c.what;
        EXPECT_EQ(support.breadth(), 13) << c.what;
    }
}

TEST(KnowledgeSupport, FoldingIntoOtherSumsAndSortsAppsByCodePoint)
{
    KnowledgeSupport::Context first;
    first.key = "p:name:anna";
    first.person = "Anna";
    first.surface = InterfaceSurface::chat;
    first.apps = {"Slack", "😀 Chat", "Mail"};
    first.weight = 1;
    first.messages = 2;
    first.dictations = 1;
    first.first = daysAfterStart(-10);
    first.last = start;

    KnowledgeSupport::Context second;
    second.key = "a:notes|document";
    second.apps = {"ｱ Notes", "Mail", "Notes"};
    second.weight = 2;
    second.messages = 1;
    second.first = daysAfterStart(-20);
    second.last = daysAfterStart(90);

    KnowledgeSupport support;
    support.fold(first);
    support.fold(second);

    ASSERT_TRUE(support.other.has_value());
    const KnowledgeSupport::Context& other = *support.other;
    EXPECT_EQ(other.key, "other");
    EXPECT_EQ(other.people, 1);
    EXPECT_EQ(other.messages, 3);
    EXPECT_EQ(other.dictations, 1);
    EXPECT_EQ(other.first, daysAfterStart(-20));
    EXPECT_EQ(other.last, daysAfterStart(90));
    EXPECT_DOUBLE_EQ(other.weight, 2.5) << "the earlier weight is brought to the later last";
    // U+FF71 comes before U+1F600 by code point, though not by UTF-16 unit.
    EXPECT_EQ(other.apps, (QStringList {"Mail", "Notes", "Slack", "ｱ Notes"}));
}

TEST(KnowledgeSupport, APersonCountedByNameMovesToTheNoteKey)
{
    const QUuid noteID("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}");
    const QString noteKey = "p:6BA7B810-9DAD-11D1-80B4-00C04FD430C8";
    const auto matched = SupportPlace::make(person("Anna", noteID), "Slack", InterfaceSurface::chat);

    KnowledgeSupport moved;
    moved.add(personPlace("Anna"), KnowledgeSource::typed, start);
    moved.add(appPlace("Notes"), KnowledgeSource::typed, start);
    moved.add(matched, KnowledgeSource::typed, daysAfterStart(1));
    EXPECT_EQ(keysOf(moved), (QStringList {"a:notes|chat", noteKey})) << "the moved context goes to the end";
    EXPECT_EQ(moved.contexts.back().messages, 2);
    EXPECT_EQ(moved.contexts.back().apps, (QStringList {"Mail", "Slack"}));

    KnowledgeSupport mergedInto;
    mergedInto.add(matched, KnowledgeSource::typed, start);
    mergedInto.add(appPlace("Notes"), KnowledgeSource::typed, start);
    mergedInto.add(personPlace("Anna"), KnowledgeSource::dictated, start);
    ASSERT_EQ(mergedInto.contexts.size(), 3u);
    mergedInto.add(matched, KnowledgeSource::typed, daysAfterStart(90));
    EXPECT_EQ(keysOf(mergedInto), (QStringList {noteKey, "a:notes|chat"}));
    const KnowledgeSupport::Context& anna = mergedInto.contexts.front();
    EXPECT_EQ(anna.messages, 2);
    EXPECT_EQ(anna.dictations, 1);
    EXPECT_DOUBLE_EQ(anna.weight, 2.0) << "two weights of 1 from the start, halved, and the new message";
    EXPECT_EQ(anna.surface, InterfaceSurface::chat) << "the existing context keeps its kind of field";
    EXPECT_EQ(mergedInto.people(), 1);

    KnowledgeSupport unchanged = supportOfApps(2);
    const KnowledgeSupport before = unchanged;
    unchanged.rekey("a:app 1|chat", "a:app 1|chat");
    unchanged.rekey("p:name:nobody", "p:someone");
    EXPECT_EQ(unchanged, before);
}

TEST(KnowledgeSupport, AbsorbingMergesSharedKeysAndFoldsBeyondTwelve)
{
    // Seven contexts, the first three of which ("App 6" to "App 8") the receiving supports share.
    KnowledgeSupport absorbed = supportOfApps(7, 6);
    absorbed.fold(supportOfApps(1, 50).contexts.front());

    KnowledgeSupport ofEight = supportOfApps(8);
    ofEight.absorb(absorbed, daysAfterStart(1));
    EXPECT_EQ(ofEight.contexts.size(), 12u);
    EXPECT_EQ(ofEight.contexts[7].key, "a:app 8|chat");
    EXPECT_EQ(ofEight.contexts[7].messages, 2) << "a shared key is merged in place";
    EXPECT_EQ(ofEight.contexts.back().key, "a:app 12|chat");
    ASSERT_TRUE(ofEight.other.has_value()) << "the absorbed remainder is folded in";
    EXPECT_EQ(ofEight.other->messages, 1);

    KnowledgeSupport ofNine = supportOfApps(8);
    ofNine.add(appPlace("App 20"), KnowledgeSource::typed, start);
    ofNine.contexts.front().weight = 0.5; // the weakest
    ofNine.absorb(absorbed, daysAfterStart(1));
    EXPECT_EQ(ofNine.contexts.size(), 12u);
    EXPECT_EQ(ofNine.contexts.front().key, "a:app 2|chat");
    ASSERT_TRUE(ofNine.other.has_value());
    EXPECT_EQ(ofNine.other->messages, 2);
    EXPECT_EQ(ofNine.other->apps, (QStringList {"App 1", "App 50"}));
    EXPECT_EQ(ofNine.count(), 17);
}

TEST(KnowledgeSupport, AppsAreRankedByWeightThenCodePoint)
{
    KnowledgeSupport support;
    EXPECT_EQ(support.apps(), QStringList());
    EXPECT_EQ(support.first(), std::nullopt);

    support.add(personPlace("Anna", "Slack"), KnowledgeSource::typed, start);
    support.add(personPlace("Anna", "Mail"), KnowledgeSource::typed, start);
    support.add(appPlace("Notes"), KnowledgeSource::typed, daysAfterStart(-90));
    support.add(appPlace("Notes"), KnowledgeSource::typed, daysAfterStart(-90));
    support.add(appPlace("Teams"), KnowledgeSource::typed, daysAfterStart(-10));

    // Anna's context weighs 2 for both its apps; Notes weighs 2 as of 90 days back, so 1 now.
    EXPECT_EQ(support.apps(), (QStringList {"Mail", "Slack", "Notes", "Teams"}));
    EXPECT_EQ(support.first(), daysAfterStart(-90));
    EXPECT_EQ(support.last(), start);
    EXPECT_EQ(support.count(), 5);
    EXPECT_EQ(support.people(), 1);
    EXPECT_EQ(support.breadth(), 3);
}
