#include "Platform/Secrets/QtKeychainSecretStore.h"

#include "Services/KeychainError.h"
#include "Utilities/DeleteLater.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMap>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

template <typename Job>
using OwnedJob = std::unique_ptr<Job, DeleteLater>;

template <typename Job>
OwnedJob<Job> made(const QString& service, const QString& account)
{
    OwnedJob<Job> job(new Job(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

// Starts the job and waits until it has reported; throws its failure.
QCoro::Task<> finished(QKeychain::Job& job)
{
    // Listening before the start: a job that cannot reach any keyring reports at once.
    auto reported = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await reported;
    if (job.error() == QKeychain::NoError) {
        co_return;
    }
    if (job.error() == QKeychain::EntryNotFound) {
        throw KeychainError(KeychainError::Case::itemNotFound);
    }
    throw KeychainError::unexpectedStatus(job.error(), job.errorString());
}

using Attributes = QMap<QString, QString>;

// The attributes QtKeychain's Secret Service backend gives every item it writes.
Attributes itemAttributes(const QString& service, const QString& account)
{
    return {{QStringLiteral("server"), service}, {QStringLiteral("user"), account}};
}

}

QCoro::Task<QByteArray> QtKeychainSecretStore::read(QString service, QString account)
{
    const auto job = made<QKeychain::ReadPasswordJob>(service, account);
    co_await finished(*job);
    co_return job->binaryData();
}

QCoro::Task<> QtKeychainSecretStore::write(QString service, QString account, QByteArray data)
{
    const auto job = made<QKeychain::WritePasswordJob>(service, account);
    job->setBinaryData(data);
    co_await finished(*job);
}

QCoro::Task<> QtKeychainSecretStore::remove(QString service, QString account)
{
    const auto job = made<QKeychain::DeletePasswordJob>(service, account);
    co_await finished(*job);
}

QCoro::Task<bool> QtKeychainSecretStore::contains(QString service, QString account)
{
    [[maybe_unused]] static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(itemAttributes(service, account));
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(search));
    // A call that failed at once still reports through the signal, from the event loop.
    co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusPendingReply<QList<QDBusObjectPath>, QList<QDBusObjectPath>> reply = watcher;
    if (reply.isError()) {
        throw KeychainError::unexpectedStatus(static_cast<int>(reply.error().type()), reply.error().message());
    }
    // Unlocked items, then locked ones.
    co_return !reply.argumentAt<0>().isEmpty() || !reply.argumentAt<1>().isEmpty();
}
