#include "Platform/Secrets/QtKeychainSecretStore.h"
#include "PrivateKeyringSession.h"
#include "Services/KeychainError.h"
#include "Services/KeychainHelper.h"
#include "Support/AwaitTask.h"

#include <gtest/gtest.h>

namespace {

using KeychainCase = KeychainError::Case;

template <typename T>
std::optional<KeychainCase> keychainErrorCaseOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const KeychainError& error) {
        return error.errorCase();
    }
    return std::nullopt;
}

class QtKeychainSecretStoreTest : public PrivateKeyringSuite<> {
protected:
    QtKeychainSecretStore store;
    KeychainHelper keychain {store, QStringLiteral("no.kelmora.tarvik.cloud-refinement.test")};
};
}

TEST_F(QtKeychainSecretStoreTest, KeysAreSavedReadCheckedAndDeletedInTheKeyring)
{
    const QString key = QStringLiteral("sk-proj-Zx81 \u00e9\t");
    awaitTask(keychain.saveCloudAPIKey("sk-earlier", LLMProvider::openAI));
    awaitTask(keychain.saveCloudAPIKey(key, LLMProvider::openAI));
    awaitTask(keychain.saveCloudAPIKey("sk-ant-1", LLMProvider::anthropic));

    EXPECT_EQ(awaitTask(keychain.readCloudAPIKey(LLMProvider::openAI)), key);
    EXPECT_EQ(awaitTask(keychain.readCloudAPIKey(LLMProvider::anthropic)), "sk-ant-1");
    EXPECT_TRUE(awaitTask(keychain.hasCloudAPIKey(LLMProvider::openAI)));
    EXPECT_TRUE(awaitTask(keychain.hasStoredCloudAPIKey(LLMProvider::openAI)));
    EXPECT_FALSE(awaitTask(keychain.hasStoredCloudAPIKey(LLMProvider::gemini)));
    EXPECT_FALSE(awaitTask(KeychainHelper(store, "another.service").hasStoredCloudAPIKey(LLMProvider::openAI)));
    EXPECT_EQ(awaitTask(keychain.cloudAPIKeyForRequest(LLMProvider::openAI)), key);
    // Stored by the keyring, encrypted: never in the clear in a file.
    EXPECT_FALSE(anyFileContains(session->rootPath(), key.toUtf8()));
    EXPECT_FALSE(anyFileContains(session->rootPath(), "sk-ant-1"));

    awaitTask(keychain.deleteCloudAPIKey(LLMProvider::openAI));
    EXPECT_EQ(keychainErrorCaseOf(keychain.readCloudAPIKey(LLMProvider::openAI)), KeychainCase::itemNotFound);
    EXPECT_FALSE(awaitTask(keychain.hasCloudAPIKey(LLMProvider::openAI)));
    EXPECT_FALSE(awaitTask(keychain.hasStoredCloudAPIKey(LLMProvider::openAI)));
    EXPECT_EQ(awaitTask(keychain.readCloudAPIKey(LLMProvider::anthropic)), "sk-ant-1");
    awaitTask(keychain.deleteCloudAPIKey(LLMProvider::anthropic));
}

TEST_F(QtKeychainSecretStoreTest, AMissingKeyReadsAsNotFoundAndDeletesWithoutError)
{
    EXPECT_EQ(keychainErrorCaseOf(keychain.readCloudAPIKey(LLMProvider::gemini)), KeychainCase::itemNotFound);
    EXPECT_EQ(keychainErrorCaseOf(store.read(keychain.cloudProviderService(), "gemini")), KeychainCase::itemNotFound);
    EXPECT_EQ(keychainErrorCaseOf(keychain.deleteCloudAPIKey(LLMProvider::gemini)), std::nullopt);
    EXPECT_EQ(awaitTask(keychain.cloudAPIKeyForRequest(LLMProvider::gemini)), std::nullopt);
}

TEST_F(QtKeychainSecretStoreTest, BytesThatAreNotUTF8AreUnreadable)
{
    awaitTask(store.write(keychain.cloudProviderService(), "groq", QByteArray("gsk-\xFF\xFE")));
    EXPECT_EQ(awaitTask(store.read(keychain.cloudProviderService(), "groq")), QByteArray("gsk-\xFF\xFE"));
    EXPECT_EQ(keychainErrorCaseOf(keychain.readCloudAPIKey(LLMProvider::groq)), KeychainCase::unableToConvertToString);
    awaitTask(keychain.deleteCloudAPIKey(LLMProvider::groq));
}
