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
