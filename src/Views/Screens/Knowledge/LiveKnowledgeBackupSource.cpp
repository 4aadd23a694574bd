#include "Views/Screens/Knowledge/LiveKnowledgeBackupSource.h"

LiveKnowledgeBackupSource::LiveKnowledgeBackupSource(KnowledgeBackupService& backup, QObject* parent)
    : KnowledgeBackupSource(parent)
    , backup_(backup)
{
    connect(&backup_, &KnowledgeBackupService::settingsChanged, this, &KnowledgeBackupSource::settingsChanged);
    connect(&backup_, &KnowledgeBackupService::isWorkingChanged, this, &KnowledgeBackupSource::isWorkingChanged);
}

KnowledgeBackupSettings LiveKnowledgeBackupSource::settings() const
{
    return backup_.settings();
}

bool LiveKnowledgeBackupSource::isWorking() const
{
    return backup_.isWorking();
}

bool LiveKnowledgeBackupSource::needsConsent() const
{
    return backup_.needsConsent();
}

void LiveKnowledgeBackupSource::setRemote(const QString& address)
{
    backup_.setRemote(address);
}

void LiveKnowledgeBackupSource::enable()
{
    backup_.enable();
}

void LiveKnowledgeBackupSource::disable()
{
    backup_.disable();
}

void LiveKnowledgeBackupSource::backUpNow()
{
    backup_.backUpNow();
}

QCoro::Task<std::optional<KnowledgeBackupService::Found>> LiveKnowledgeBackupSource::latestBackup()
{
    return backup_.latestBackup();
}

void LiveKnowledgeBackupSource::restore(const KnowledgeBackupService::Found& found)
{
    backup_.restore(found);
}
