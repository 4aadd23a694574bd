#pragma once

#include "Views/Screens/Knowledge/KnowledgeBackupSource.h"

// The app's knowledge backup as the backup section reads it.
class LiveKnowledgeBackupSource : public KnowledgeBackupSource {
    Q_OBJECT

public:
    explicit LiveKnowledgeBackupSource(KnowledgeBackupService& backup, QObject* parent = nullptr);

    KnowledgeBackupSettings settings() const override;
    bool isWorking() const override;
    bool needsConsent() const override;
    void setRemote(const QString& address) override;
    void enable() override;
    void disable() override;
    void backUpNow() override;
    QCoro::Task<std::optional<KnowledgeBackupService::Found>> latestBackup() override;
    void restore(const KnowledgeBackupService::Found& found) override;

private:
    KnowledgeBackupService& backup_;
};
