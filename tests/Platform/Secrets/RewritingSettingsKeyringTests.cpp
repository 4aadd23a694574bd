#include "Platform/Secrets/QtKeychainSecretStore.h"
#include "PrivateKeyringSession.h"
#include "Support/AwaitTask.h"
#include "Support/LogCapture.h"
#include "Views/Screens/Rewriting/RewritingSettingsFixture.h"

namespace {

// The settings model over the system keyring of a private, unlocked keyring session.
class RewritingSettingsKeyringTest : public PrivateKeyringSuite<RewritingSettingsFixture> {
protected:
    QtKeychainSecretStore systemStore;
    KeychainHelper systemKeychain {systemStore, keyringService};
};
}

TEST_F(RewritingSettingsKeyringTest, AKeySavedAndRemovedThroughTheSettingsIsNeverWrittenOrLogged)
{
    const QString key = QStringLiteral("sk-proj-Kelmora7Qx2WvT9");
    LogCapture log;
    storeConfiguration(configured(LLMProvider::openAI));
    auto services = collaborators();
    services.keychain = &systemKeychain;
    model = std::make_unique<Model>(services);

    model->setApiKeyInput(QStringLiteral("  ") + key + QStringLiteral("\n"));
    awaitTask(model->saveCloudAPIKey());
    EXPECT_EQ(model->connectionMessage(),
              "Saved the API key in the system keyring. Test the connection to turn rewriting back on.");
    EXPECT_TRUE(model->hasStoredAPIKey());
    EXPECT_EQ(awaitTask(systemKeychain.readCloudAPIKey(LLMProvider::openAI)), key);
    EXPECT_FALSE(stored().isEnabled);
    model->flushSettings();

    awaitTask(model->removeCloudAPIKey());
    EXPECT_EQ(model->connectionMessage(), "Removed the API key. Cloud rewriting is off.");
    EXPECT_FALSE(awaitTask(systemKeychain.hasStoredCloudAPIKey(LLMProvider::openAI)));

    for (const QString& home : {session->rootPath(), folder.path()}) {
        EXPECT_FALSE(anyFileContains(home, key.toUtf8())) << home.toStdString();
    }
    for (const auto& entry : log.entries()) {
        EXPECT_FALSE(entry.text.contains(key)) << entry.text.toStdString();
    }
}
