#pragma once

#include "Services/SecretStore.h"

// The system keyring through QtKeychain, which speaks the Secret Service (the desktop's
// keyring daemon). Items are never written in the clear: QtKeychain's plain-text fallback is
// off. A locked keyring makes the daemon ask the user to unlock it, and the job waits for that.
// QtKeychain runs its jobs one at a time, so a job waiting on the prompt holds up the others.
class QtKeychainSecretStore : public SecretStore {
public:
    QCoro::Task<QByteArray> read(QString service, QString account) override;
    QCoro::Task<> write(QString service, QString account, QByteArray data) override;
    QCoro::Task<> remove(QString service, QString account) override;
    // A search of the Secret Service by the attributes QtKeychain stores items under; locked
    // items count, and nothing is unlocked.
    QCoro::Task<bool> contains(QString service, QString account) override;
};
