#include "Constants/BuildConfig.h"
#include "Models/ActiveApplicationContext.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

class ActiveApplicationContextTest : public testing::Test {
protected:
    TemporaryFolder folder;
    DefaultsStore store {folder.filePath("defaults.json")};
};

}

TEST_F(ActiveApplicationContextTest, RemembersOnlyTheLatestQualifyingApp)
{
    EXPECT_EQ(ActiveApplicationContext::lastDictationTarget(store), std::nullopt);

    ActiveApplicationContext::record("org.gnome.TextEditor", "Text Editor", store);
    ActiveApplicationContext::record("org.mozilla.thunderbird", "Thunderbird", store);
    const ActiveApplicationTarget thunderbird {"org.mozilla.thunderbird", "Thunderbird"};
    EXPECT_EQ(ActiveApplicationContext::lastDictationTarget(store), thunderbird);
    EXPECT_EQ(Json::parse(*store.dataValue("lastDictationApplication")),
              Json::json::parse(R"({"bundleIdentifier":"org.mozilla.thunderbird","applicationName":"Thunderbird"})"));

    ActiveApplicationContext::record(std::nullopt, "Plain program", store);
    ActiveApplicationContext::record("plain", std::nullopt, store);
    ActiveApplicationContext::record("", "Nameless", store);
    ActiveApplicationContext::record("plain", "", store);
    EXPECT_EQ(ActiveApplicationContext::lastDictationTarget(store), thunderbird);

    ActiveApplicationContext::record("blank", " ", store);
    EXPECT_EQ(ActiveApplicationContext::lastDictationTarget(store), (ActiveApplicationTarget {"blank", " "}))
        << "no trimming: blanks are a name";
}

// Right after setup the last dictation went into the guide's try-it box: the per-app lists that
// offer the last target must not offer Tarvik its own window.
TEST_F(ActiveApplicationContextTest, TarvikItselfIsNeverTheTargetOffered)
{
    const QString tarvik = QString::fromLatin1(BuildConfig::appIdentifier);
    ActiveApplicationContext::record("org.gnome.TextEditor", "Text Editor", store);
    ActiveApplicationContext::record(tarvik, "Tarvik", store);
    EXPECT_EQ(ActiveApplicationContext::lastDictationTarget(store),
              (ActiveApplicationTarget {"org.gnome.TextEditor", "Text Editor"}));

    store.setValue("lastDictationApplication",
                   QByteArray(R"({"bundleIdentifier":")") + tarvik.toUtf8() + R"(","applicationName":"Tarvik"})");
    EXPECT_EQ(ActiveApplicationContext::lastDictationTarget(store), std::nullopt) << "as an earlier version stored it";
}

TEST_F(ActiveApplicationContextTest, AnUnreadableStoredValueReadsAsNoneAndStays)
{
    for (const QByteArray& stored : {QByteArray(R"({"bundleIdentifier":"slack"})"), QByteArray("[]"),
                                     QByteArray(R"({"bundleIdentifier":"slack","applicationName":3})")}) {
        store.setValue("lastDictationApplication", stored);
        EXPECT_EQ(ActiveApplicationContext::lastDictationTarget(store), std::nullopt) << stored.toStdString();
        EXPECT_EQ(store.dataValue("lastDictationApplication"), stored);
    }
    store.setValue("lastDictationApplication", QStringLiteral("not data"));
    EXPECT_EQ(ActiveApplicationContext::lastDictationTarget(store), std::nullopt);
}
