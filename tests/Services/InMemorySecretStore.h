#pragma once

#include "Services/KeychainError.h"
#include "Services/SecretStore.h"

#include <QCoroTimer>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <utility>

// A keyring in memory: items by service and account, a failure to answer with, and a hold that
// keeps every operation waiting (as a keyring behind an unlock prompt does) until it is lifted.
class InMemorySecretStore : public SecretStore {
public:
    using Key = std::pair<QString, QString>;

    QCoro::Task<QByteArray> read(QString service, QString account) override
    {
        co_await answered();
        const auto found = items.find({service, account});
        if (found == items.end()) {
            throw KeychainError(KeychainError::Case::itemNotFound);
        }
        // A copy: QCoro moves from what co_return names, which would empty the stored item.
        co_return QByteArray(found->second);
    }

    QCoro::Task<> write(QString service, QString account, QByteArray data) override
    {
        co_await answered();
        items[{service, account}] = std::move(data);
    }

    QCoro::Task<> remove(QString service, QString account) override
    {
        co_await answered();
        if (items.erase({service, account}) == 0) {
            throw KeychainError(KeychainError::Case::itemNotFound);
        }
    }

    QCoro::Task<bool> contains(QString service, QString account) override
    {
        co_await answered();
        co_return items.contains({service, account});
    }

    // Every operation from now on waits until release().
    void hold() { gate_ = std::make_shared<QTimer>(); }
    void release()
    {
        if (gate_) {
            gate_->start(0);
            gate_.reset();
        }
    }

    std::map<Key, QByteArray> items;
    std::optional<KeychainError> failure; // thrown by every operation while set

private:
    QCoro::Task<> answered()
    {
        if (const auto gate = gate_) {
            gate->setSingleShot(true);
            if (!gate->isActive()) {
                gate->start(std::chrono::hours(1));
            }
            co_await *gate;
        }
        if (failure) {
            throw *failure;
        }
    }

    std::shared_ptr<QTimer> gate_;
};
