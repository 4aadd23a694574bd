#pragma once

#include "Models/LLMProvider.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

class SecretStore;

// The one place that stores, reads, checks and removes the API keys of the cloud rewriting
// providers: one keyring item per provider, under the service cloudProviderService() with the
// provider's raw value as the account, holding the key's UTF-8 bytes unchanged. Keys never go
// into the settings, a file or the log.
//
//     co_await KeychainHelper::shared().saveCloudAPIKey(trimmedKey, LLMProvider::openAI);
//     const std::optional<QString> key = co_await KeychainHelper::shared().cloudAPIKeyForRequest(provider);
//
// Used on the main thread. The operations are awaited, never waited for in a nested event
// loop: a locked keyring asks the user to unlock it, which takes as long as the user takes.
// A request's read therefore uses cloudAPIKeyForRequest, which gives up after a short bound.
// The helper and its store outlive every operation they start.
class KeychainHelper : public QObject {
    Q_OBJECT

public:
    KeychainHelper(SecretStore& store, QString cloudProviderService, QObject* parent = nullptr);
    // Over the system keyring, with the service "no.kelmora.tarvik.cloud-refinement".
    static KeychainHelper& shared();

    QString cloudProviderService() const { return cloudProviderService_; }

    // Stores the key or replaces the stored one; callers trim it first. Throws KeychainError
    // (unableToConvertToData for text that has no UTF-8 form, unexpectedStatus).
    QCoro::Task<> saveCloudAPIKey(QString key, LLMProvider provider);
    // Throws KeychainError: itemNotFound, unableToConvertToString when the stored bytes are not
    // UTF-8, unexpectedStatus.
    QCoro::Task<QString> readCloudAPIKey(LLMProvider provider);
    // Whether a key can be read, even an empty one; false on any failure.
    QCoro::Task<bool> hasCloudAPIKey(LLMProvider provider);
    // Whether the keyring holds an item for the provider, asked without reading or unlocking it;
    // false on any failure.
    QCoro::Task<bool> hasStoredCloudAPIKey(LLMProvider provider);
    // Removing a key that is not there succeeds. Throws KeychainError (unexpectedStatus).
    QCoro::Task<> deleteCloudAPIKey(LLMProvider provider);

    // The key a request is sent with: nothing on any failure, and nothing when the keyring has
    // not answered within the bound, so a dictation never waits on an unlock prompt.
    QCoro::Task<std::optional<QString>>
    cloudAPIKeyForRequest(LLMProvider provider, std::chrono::milliseconds bound = std::chrono::seconds(2));

private:
    SecretStore& store_;
    QString cloudProviderService_;
};
