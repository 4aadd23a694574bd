#include "InMemorySecretStore.h"
#include "Services/KeychainError.h"
#include "Services/KeychainHelper.h"
#include "Support/AwaitTask.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Case = KeychainError::Case;

const QString service = QStringLiteral("no.kelmora.tarvik.cloud-refinement");

template <typename T>
std::optional<KeychainError> keychainErrorOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const KeychainError& error) {
        return error;
    }
    return std::nullopt;
}

class KeychainHelperTest : public ::testing::Test {
protected:
    InMemorySecretStore store;
    KeychainHelper keychain {store, service};
};

}

TEST_F(KeychainHelperTest, EachProviderHasItsOwnItem)
{
    awaitTask(keychain.saveCloudAPIKey("sk-openai", LLMProvider::openAI));
    awaitTask(keychain.saveCloudAPIKey("sk-ant-first", LLMProvider::anthropic));
    awaitTask(keychain.saveCloudAPIKey("sk-ant-second", LLMProvider::anthropic));

    EXPECT_EQ(store.items,
              (std::map<InMemorySecretStore::Key, QByteArray> {
                  {{service, "openAI"}, "sk-openai"},
                  {{service, "anthropic"}, "sk-ant-second"},
              }));
    EXPECT_EQ(awaitTask(keychain.readCloudAPIKey(LLMProvider::openAI)), "sk-openai");
    EXPECT_EQ(awaitTask(keychain.readCloudAPIKey(LLMProvider::anthropic)), "sk-ant-second");
    EXPECT_EQ(KeychainHelper::shared().cloudProviderService(), service);
}

TEST_F(KeychainHelperTest, KeysAreStoredAsTheirUTF8BytesUnchanged)
{
    // Trimming is the caller's; a byte order mark and a tab belong to the key like any other.
    const QString key = QStringLiteral("\uFEFF clé\t ");
    awaitTask(keychain.saveCloudAPIKey(key, LLMProvider::gemini));
    EXPECT_EQ(store.items.at({service, "gemini"}), QByteArray("\xEF\xBB\xBF cl\xC3\xA9\t "));
    EXPECT_EQ(awaitTask(keychain.readCloudAPIKey(LLMProvider::gemini)), key);

    awaitTask(keychain.saveCloudAPIKey(QString(), LLMProvider::groq));
    EXPECT_EQ(awaitTask(keychain.readCloudAPIKey(LLMProvider::groq)), QString());
    EXPECT_TRUE(awaitTask(keychain.hasCloudAPIKey(LLMProvider::groq)));
}

TEST_F(KeychainHelperTest, AMissingKeyIsNotFoundAndDeletingItSucceeds)
{
    const auto error = keychainErrorOf(keychain.readCloudAPIKey(LLMProvider::openAI));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCase(), Case::itemNotFound);
    EXPECT_EQ(error->errorDescription(), "No credential was found in the system keyring.");
    EXPECT_FALSE(awaitTask(keychain.hasCloudAPIKey(LLMProvider::openAI)));
    EXPECT_EQ(keychainErrorOf(keychain.deleteCloudAPIKey(LLMProvider::openAI)), std::nullopt);

    awaitTask(keychain.saveCloudAPIKey("sk-1", LLMProvider::openAI));
    awaitTask(keychain.deleteCloudAPIKey(LLMProvider::openAI));
    EXPECT_TRUE(store.items.empty());
}

TEST_F(KeychainHelperTest, TextWithoutAUTF8FormIsRefusedAndBytesWithoutOneAreUnreadable)
{
    const QString loneSurrogate(QChar(0xD800));
    EXPECT_EQ(keychainErrorOf(keychain.saveCloudAPIKey("sk-" + loneSurrogate, LLMProvider::openAI)),
              KeychainError(Case::unableToConvertToData));
    EXPECT_TRUE(store.items.empty());

    store.items[{service, "openAI"}] = QByteArray("sk-\xC3\x28");
    EXPECT_EQ(keychainErrorOf(keychain.readCloudAPIKey(LLMProvider::openAI)),
              KeychainError(Case::unableToConvertToString));
    EXPECT_FALSE(awaitTask(keychain.hasCloudAPIKey(LLMProvider::openAI)));
    // The item is there, whatever it holds.
    EXPECT_TRUE(awaitTask(keychain.hasStoredCloudAPIKey(LLMProvider::openAI)));
    EXPECT_FALSE(awaitTask(keychain.hasStoredCloudAPIKey(LLMProvider::anthropic)));
}

TEST_F(KeychainHelperTest, KeyringFailuresReachTheCaller)
{
    store.items[{service, "openAI"}] = "sk-1";
    store.failure = KeychainError::unexpectedStatus(7, "Cannot autolaunch D-Bus without X11 $DISPLAY");
    const auto expected = KeychainError::unexpectedStatus(7, QString());
    EXPECT_EQ(keychainErrorOf(keychain.saveCloudAPIKey("sk-2", LLMProvider::openAI)), expected);
    EXPECT_EQ(keychainErrorOf(keychain.readCloudAPIKey(LLMProvider::openAI)), expected);
    EXPECT_EQ(keychainErrorOf(keychain.deleteCloudAPIKey(LLMProvider::openAI)), expected);
    EXPECT_FALSE(awaitTask(keychain.hasCloudAPIKey(LLMProvider::openAI)));
    EXPECT_FALSE(awaitTask(keychain.hasStoredCloudAPIKey(LLMProvider::openAI)));
    EXPECT_EQ(awaitTask(keychain.cloudAPIKeyForRequest(LLMProvider::openAI)), std::nullopt);
    EXPECT_EQ(store.items.at({service, "openAI"}), "sk-1");
}

TEST_F(KeychainHelperTest, ARequestTakesTheKeyOrNothing)
{
    EXPECT_EQ(awaitTask(keychain.cloudAPIKeyForRequest(LLMProvider::openAI)), std::nullopt);
    store.items[{service, "openAI"}] = "sk-1";
    EXPECT_EQ(awaitTask(keychain.cloudAPIKeyForRequest(LLMProvider::openAI)), QStringLiteral("sk-1"));
    store.items[{service, "openAI"}] = "\xFF";
    EXPECT_EQ(awaitTask(keychain.cloudAPIKeyForRequest(LLMProvider::openAI)), std::nullopt);
}

TEST_F(KeychainHelperTest, ARequestGivesUpOnAKeyringThatDoesNotAnswer)
{
    store.items[{service, "openAI"}] = "sk-1";
    store.hold();
    EXPECT_EQ(awaitTask(keychain.cloudAPIKeyForRequest(LLMProvider::openAI, 100ms)), std::nullopt);

    // The keyring answers afterwards: the late key goes nowhere, and the next request gets it.
    store.release();
    EXPECT_EQ(awaitTask(keychain.cloudAPIKeyForRequest(LLMProvider::openAI, 100ms)), QStringLiteral("sk-1"));

    // An answer within the bound is taken.
    store.hold();
    auto request = keychain.cloudAPIKeyForRequest(LLMProvider::openAI, 5s);
    QTimer::singleShot(50ms, [&] { store.release(); });
    EXPECT_EQ(awaitTask(std::move(request)), QStringLiteral("sk-1"));
}

TEST(KeychainErrorTest, SentencesNameTheSystemKeyring)
{
    const std::pair<KeychainError, QString> cases[] = {
        {KeychainError::unexpectedStatus(7, "No such secret collection at path: /"),
         "System keyring error 7: No such secret collection at path: /"},
        {KeychainError::unexpectedStatus(-25293, QString()), "System keyring error -25293: Unknown error"},
        {KeychainError(Case::duplicateItem), "A credential is already stored in the system keyring."},
        {KeychainError(Case::itemNotFound), "No credential was found in the system keyring."},
        {KeychainError(Case::unableToConvertToData), "The credential could not be encoded for the system keyring."},
        {KeychainError(Case::unableToConvertToString),
         "The credential stored in the system keyring could not be read."},
    };
    for (const auto& [error, sentence] : cases) {
        EXPECT_EQ(error.errorDescription(), sentence);
        EXPECT_EQ(QString::fromUtf8(error.what()), sentence);
    }
    EXPECT_EQ(KeychainError::unexpectedStatus(5, "a"), KeychainError::unexpectedStatus(5, "b"));
    EXPECT_NE(KeychainError::unexpectedStatus(5, "a"), KeychainError::unexpectedStatus(6, "a"));
    EXPECT_NE(KeychainError(Case::itemNotFound), KeychainError(Case::duplicateItem));
    EXPECT_THROW(KeychainError {Case::unexpectedStatus}, std::invalid_argument);
}
