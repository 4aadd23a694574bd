#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

// The system's store of secrets, one item per service and account. The system keyring stands
// behind it in the app (QtKeychainSecretStore); tests use one in memory.
//
//     co_await store.write(service, account, bytes);
//     const QByteArray bytes = co_await store.read(service, account);
//
// Every operation may take as long as the user needs to unlock the keyring, so callers that
// must not wait bound the wait themselves. Used on the main thread.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The item's data. Throws KeychainError: itemNotFound when there is no item,
    // unexpectedStatus for every other failure.
    virtual QCoro::Task<QByteArray> read(QString service, QString account) = 0;
    // Creates the item or replaces its data. Throws KeychainError (unexpectedStatus).
    virtual QCoro::Task<> write(QString service, QString account, QByteArray data) = 0;
    // Removing an item that is not there either succeeds or throws itemNotFound; every other
    // failure throws KeychainError (unexpectedStatus).
    virtual QCoro::Task<> remove(QString service, QString account) = 0;
    // Whether the item exists, asked without reading it, so a locked keyring is neither unlocked
    // nor made to ask the user. Throws KeychainError (unexpectedStatus) when the store cannot say.
    virtual QCoro::Task<bool> contains(QString service, QString account) = 0;
};
