#include "Services/DictionaryService.h"
#include "Support/TemporaryFolder.h"
#include "Support/UuidTextForms.h"
#include "Utilities/DefaultsFileFormat.h"
#include "Utilities/DefaultsStore.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

DictionaryEntry rule(const QString& trigger, const QString& replacement, bool matchWholeWord = true,
                     bool isEnabled = true)
{
    return DictionaryEntry {QUuid::createUuid(), trigger, replacement, isEnabled, matchWholeWord};
}

QByteArray encoded(const std::vector<DictionaryEntry>& entries)
{
    return Json::dump(Json::json(entries));
}

class DictionaryServiceTest : public testing::Test {
protected:
    QString applyRules(const std::vector<DictionaryEntry>& entries, const QString& text)
    {
        store.setValue(DictionaryService::entriesKey, encoded(entries));
        return DictionaryService::apply(text, store);
    }

    QList<DictionaryEntry> storedEntries() const
    {
        const auto data = store.dataValue(DictionaryService::entriesKey);
        if (!data) {
            return {};
        }
        const Json::json document = Json::parse(*data).value();
        QList<DictionaryEntry> entries;
        for (const auto& element : document) {
            entries.append(element.get<DictionaryEntry>());
        }
        return entries;
    }

    TemporaryFolder folder;
    DefaultsStore store {folder.filePath("defaults.json")};
};

}

TEST_F(DictionaryServiceTest, AppliesRulesAsTheUserWouldExpect)
{
    struct Case {
        const char* what;
        std::vector<DictionaryEntry> rules;
        QString text;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"any letter case", {rule("teh", "the")}, "Teh cat, TEH dog", "the cat, the dog"},
        {"case outside ASCII", {rule("øl", "beer")}, "ØL i kveld", "beer i kveld"},
        {"whole word only", {rule("cat", "dog")}, "concatenate cats cat_1", "concatenate cats cat_1"},
        {"apostrophe and hyphen end a word", {rule("cat", "dog")}, "cat's cat-like", "dog's dog-like"},
        {"inside words when asked", {rule("cat", "dog", false)}, "concatenate", "condogenate"},
        {"a space matches any white space",
         {rule("new york", "New York")},
         "new   york, new\nyork",
         "New York, New York"},
        {"trigger's own ends are trimmed", {rule("  brb\n", "be right back")}, "ok brb now", "ok be right back now"},
        {"no boundary after punctuation", {rule("Dr.", "Doctor")}, "Dr.Smith and ADr.", "DoctorSmith and ADr."},
        {"metacharacters are literal",
         {rule("c++", "C plus plus"), rule("(x)", "ex")},
         "c++ and (x) or cxx",
         "C plus plus and ex or cxx"},
        {"combining accent ends a word",
         {rule("cafe\u0301", "coffee")},
         "cafe\u0301 cafe\u0301s",
         "coffee cafe\u0301s"},
        {"replacement is literal", {rule("price", R"($1 \d)")}, "the price", R"(the $1 \d)"},
        {"empty replacement keeps the spaces", {rule("um", "")}, "so um well", "so  well"},
        {"disabled rule", {rule("cat", "dog", true, false)}, "cat", "cat"},
        {"white-space trigger", {rule(" \t", "x")}, "a b", "a b"},
        {"rules chain in list order", {rule("a", "b"), rule("b", "c")}, "a b", "c c"},
        {"later rules see earlier output", {rule("b", "c"), rule("a", "b")}, "a b", "b c"},
        {"empty text", {rule("cat", "dog")}, "", ""},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(applyRules(testCase.rules, testCase.text).toStdString(), testCase.expected.toStdString())
            << testCase.what;
    }
}

TEST_F(DictionaryServiceTest, MissingOrUnreadableStoredListChangesNothing)
{
    const QString text = QStringLiteral("teh cat");
    EXPECT_EQ(DictionaryService::apply(text, store), text);

    auto missingKey = Json::json(std::vector<DictionaryEntry> {rule("teh", "the")});
    missingKey.push_back(
        {{"id", QUuid::createUuid()}, {"trigger", "cat"}, {"replacement", "dog"}, {"isEnabled", true}});
    auto wrongType = Json::json(std::vector<DictionaryEntry> {rule("teh", "the")});
    wrongType[0]["isEnabled"] = 1;
    for (const QVariant& stored :
         {QVariant(QByteArray("[]")), QVariant(QByteArray("not json")), QVariant(Json::dump(missingKey)),
          QVariant(Json::dump(wrongType)), QVariant(QStringLiteral("[]"))}) {
        store.setValue(DictionaryService::entriesKey, stored);
        EXPECT_EQ(DictionaryService::apply(text, store), text) << stored.toString().toStdString();
    }
}

TEST_F(DictionaryServiceTest, StoredIdentifiersReadOnlyInTheirStandardForm)
{
    for (const auto& form : uuidTextForms) {
        SCOPED_TRACE(form.what);
        auto stored = Json::json(std::vector<DictionaryEntry> {rule("teh", "the")});
        stored[0]["id"] = form.text;
        store.setValue(DictionaryService::entriesKey, Json::dump(stored));
        const DictionaryService service(store);
        ASSERT_EQ(service.entries().size(), form.readable ? 1 : 0);
        if (form.readable) {
            EXPECT_EQ(service.entries()[0].id, QUuid::fromString(QString::fromLatin1(form.text)));
        }
        EXPECT_EQ(DictionaryService::apply("teh", store), form.readable ? "the" : "teh");
    }
}

TEST_F(DictionaryServiceTest, EditsAreSavedAtOnceInRuleOrder)
{
    DictionaryService service(store);
    QSignalSpy changes(&service, &DictionaryService::entriesChanged);

    service.addEntry(" teh ", "the", true);
    service.addEntry("cat", "dog", false);
    ASSERT_EQ(service.entries().size(), 2);
    EXPECT_EQ(service.entries()[0].trigger, "cat");
    EXPECT_FALSE(service.entries()[0].matchWholeWord);
    EXPECT_EQ(service.entries()[1].trigger, " teh ");
    EXPECT_TRUE(service.entries()[1].isEnabled);
    EXPECT_EQ(storedEntries(), service.entries());

    const auto stored = Json::parse(*store.dataValue(DictionaryService::entriesKey)).value();
    const QString id = QString::fromStdString(stored[0]["id"].get<std::string>());
    EXPECT_EQ(id, service.entries()[0].id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(stored[0].size(), 5u);

    DictionaryEntry edited = service.entries()[1];
    edited.replacement = "THE";
    service.update(edited);
    service.setEnabled(false, service.entries()[0].id);
    EXPECT_EQ(service.entries()[1].replacement, "THE");
    EXPECT_FALSE(service.entries()[0].isEnabled);
    EXPECT_EQ(DictionaryService::apply("teh cat", store), "THE cat");

    service.deleteEntry(service.entries()[0].id);
    EXPECT_EQ(service.entries().size(), 1);
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(DictionaryService(store).entries(), service.entries());
}

TEST_F(DictionaryServiceTest, UnknownIdentifierChangesNothingButDeleteStillSaves)
{
    DictionaryService service(store);
    DictionaryEntry unknown = rule("cat", "dog");
    service.update(unknown);
    service.setEnabled(false, unknown.id);
    EXPECT_FALSE(store.contains(DictionaryService::entriesKey));

    service.deleteEntry(unknown.id);
    EXPECT_EQ(store.dataValue(DictionaryService::entriesKey), QByteArray("[]"));
}

TEST_F(DictionaryServiceTest, UnreadableStoredListIsKeptAsideBeforeTheFirstEdit)
{
    const QVariant unreadableLists[] = {
        QByteArray(R"([{"id":"not an id","trigger":"a","replacement":"b"}])"),
        // As a later version might store it.
        QVariant::fromValue(DefaultsFileFormat::UnreadableValue {R"({"compressedBytes":"KLUv"})"}),
    };
    for (const QVariant& unreadable : unreadableLists) {
        store.remove(DictionaryService::unreadableEntriesKey);
        store.setValue(DictionaryService::entriesKey, unreadable);

        DictionaryService service(store);
        EXPECT_TRUE(service.entries().isEmpty());
        EXPECT_FALSE(store.storedValue(DictionaryService::unreadableEntriesKey));

        service.addEntry("teh", "the", true);
        EXPECT_EQ(store.storedValue(DictionaryService::unreadableEntriesKey), unreadable);
        EXPECT_EQ(storedEntries(), service.entries());
    }
}

TEST_F(DictionaryServiceTest, MigratesTheEarlierPlainTextRulesOnce)
{
    struct Case {
        const char* what;
        QString legacyText;
        std::vector<std::pair<QString, QString>> expected;
    };
    const std::vector<Case> cases = {
        {"both separators", "teh => the\nbrb -> be right back", {{"teh", "the"}, {"brb", "be right back"}}},
        {"later separators stay in the replacement",
         "a => b => c\r\nx = y = z\u2028no separator here\n\n  um =>  \u2029=> orphan\n",
         {{"a", "b => c"}, {"x", "y = z"}, {"um", ""}}},
        {"arrow beats equals sign", "a = b -> c", {{"a = b", "c"}}},
        {"only white space", " \n\t ", {}},
    };
    for (const Case& testCase : cases) {
        TemporaryFolder caseFolder;
        DefaultsStore caseStore(caseFolder.filePath("defaults.json"));
        caseStore.setValue(DictionaryService::legacyRulesKey, testCase.legacyText);

        const DictionaryService service(caseStore);
        std::vector<std::pair<QString, QString>> migrated;
        for (const DictionaryEntry& entry : service.entries()) {
            EXPECT_TRUE(entry.isEnabled && entry.matchWholeWord) << testCase.what;
            migrated.emplace_back(entry.trigger, entry.replacement);
        }
        EXPECT_EQ(migrated, testCase.expected) << testCase.what;
        EXPECT_EQ(caseStore.contains(DictionaryService::entriesKey), !testCase.expected.empty()) << testCase.what;
        EXPECT_TRUE(caseStore.boolValue(DictionaryService::legacyRulesMigratedKey)) << testCase.what;
        EXPECT_EQ(caseStore.stringValue(DictionaryService::legacyRulesKey), testCase.legacyText) << testCase.what;
    }
}

TEST_F(DictionaryServiceTest, MigrationNeverMergesIntoAnExistingListNorRunsTwice)
{
    store.setValue(DictionaryService::legacyRulesKey, QStringLiteral("teh => the"));
    const std::vector<DictionaryEntry> existing = {rule("cat", "dog")};
    store.setValue(DictionaryService::entriesKey, encoded(existing));
    EXPECT_EQ(DictionaryService(store).entries(), QList<DictionaryEntry>(existing.begin(), existing.end()));
    EXPECT_TRUE(store.boolValue(DictionaryService::legacyRulesMigratedKey));

    store.remove(DictionaryService::entriesKey);
    EXPECT_TRUE(DictionaryService(store).entries().isEmpty());
    EXPECT_FALSE(store.contains(DictionaryService::entriesKey));
}
