#pragma once

#include "Views/Screens/Knowledge/KnowledgeBackupSource.h"

#include <QString>
#include <coroutine>
#include <optional>
#include <utility>
#include <vector>

// A knowledge backup that keeps its settings as the service does, counts what it was asked, and
// finds `newest` when asked for the latest backup: at once, or, while `holdsLooks`, once the test
// calls answerLooks().
class FakeKnowledgeBackup : public KnowledgeBackupSource {
public:
    // Answers the looks still open, so that no waiting coroutine outlives the fake.
    ~FakeKnowledgeBackup() override { answerLooks(); }

    KnowledgeBackupSettings settings() const override { return stored; }
    bool isWorking() const override { return working; }
    bool needsConsent() const override { return stored.grantedRemote != stored.remote; }

    void setRemote(const QString& address) override
    {
        ++remotesSet;
        if (address.trimmed() == stored.remote) {
            return;
        }
        KnowledgeBackupSettings changed = stored;
        changed.remote = address.trimmed();
        changed.lastBackup.reset();
        changed.lastError.reset();
        publish(changed);
    }
    void enable() override
    {
        ++enables;
        KnowledgeBackupSettings changed = stored;
        changed.isEnabled = true;
        changed.grantedRemote = stored.remote;
        publish(changed);
    }
    void disable() override
    {
        ++disables;
        KnowledgeBackupSettings changed = stored;
        changed.isEnabled = false;
        changed.grantedRemote.reset();
        changed.lastError.reset();
        publish(changed);
    }
    void backUpNow() override { ++backUps; }
    QCoro::Task<std::optional<KnowledgeBackupService::Found>> latestBackup() override
    {
        ++looks;
        if (holdsLooks) {
            co_await Hold {this};
        }
        // A copy: the task would move from a member given to co_return.
        std::optional<KnowledgeBackupService::Found> answer = newest;
        co_return answer;
    }
    void restore(const KnowledgeBackupService::Found& found) override { restored.push_back(found); }

    void publish(const KnowledgeBackupSettings& changed)
    {
        stored = changed;
        emit settingsChanged();
    }
    void setWorking(bool isWorking)
    {
        working = isWorking;
        emit isWorkingChanged();
    }
    void answerLooks()
    {
        for (const std::coroutine_handle<> look : std::exchange(heldLooks_, {})) {
            look.resume();
        }
    }

    // On for the address and agreed to.
    static KnowledgeBackupSettings agreedTo(const QString& remote)
    {
        KnowledgeBackupSettings settings;
        settings.isEnabled = true;
        settings.remote = remote;
        settings.grantedRemote = remote;
        return settings;
    }

    KnowledgeBackupSettings stored;
    bool working = false;
    bool holdsLooks = false;
    std::optional<KnowledgeBackupService::Found> newest;
    int remotesSet = 0;
    int enables = 0;
    int disables = 0;
    int backUps = 0;
    int looks = 0;
    std::vector<KnowledgeBackupService::Found> restored;

private:
    struct Hold {
        FakeKnowledgeBackup* backup;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> look) { backup->heldLooks_.push_back(look); }
        void await_resume() const noexcept { }
    };

    std::vector<std::coroutine_handle<>> heldLooks_;
};
