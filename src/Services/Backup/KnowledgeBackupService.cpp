#include "Services/Backup/KnowledgeBackupService.h"

#include "Utilities/AppEnvironment.h"
#include "Utilities/LinkSafeRemoval.h"

#include <QDir>
#include <qcoro/qcorotimer.h>

namespace {

// Nothing is written to or read from a repository yet: the jobs that will do it only mark the
// service as working.
QCoro::Task<> repositoryStep(KnowledgeBackupService&)
{
    co_return;
}

}

KnowledgeBackupService::KnowledgeBackupService(DefaultsStore& defaults, QString directory, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , directory_(std::move(directory))
    , settings_(KnowledgeBackupSettings::load(defaults))
{
}

KnowledgeBackupService& KnowledgeBackupService::shared()
{
    static auto* service = new KnowledgeBackupService(
        AppEnvironment::defaults(), QDir(AppEnvironment::dataDirectory()).filePath(QStringLiteral("Backup")));
    return *service;
}

const KnowledgeBackupSettings& KnowledgeBackupService::settings() const
{
    return settings_;
}

bool KnowledgeBackupService::isWorking() const
{
    return isWorking_;
}

bool KnowledgeBackupService::needsConsent() const
{
    return settings_.grantedRemote != settings_.remote;
}

QString KnowledgeBackupService::host() const
{
    return KnowledgeBackup::host(settings_.remote);
}

void KnowledgeBackupService::start() { }

void KnowledgeBackupService::enable() { }

void KnowledgeBackupService::setRemote(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed == settings_.remote) {
        return;
    }
    KnowledgeBackupSettings changed = settings_;
    changed.remote = trimmed;
    changed.lastBackup.reset();
    changed.sentDigest.reset();
    changed.lastError.reset();
    publish(changed);
    if (!settings_.isAllowed()) {
        cancelScheduled();
    }
    removeWorkingCopy();
}

void KnowledgeBackupService::disable()
{
    KnowledgeBackupSettings changed = settings_;
    changed.isEnabled = false;
    changed.grantedRemote.reset();
    changed.sentDigest.reset();
    changed.lastError.reset();
    if (changed != settings_) {
        publish(changed);
        cancelScheduled();
    }
    // Even when nothing changed: a working copy may be left from before.
    removeWorkingCopy();
}

void KnowledgeBackupService::backUpNow()
{
    cancelScheduled();
    enqueue(repositoryStep);
}

QCoro::Task<std::optional<KnowledgeBackupService::Found>> KnowledgeBackupService::latestBackup()
{
    enqueue(repositoryStep);
    return nothingFoundAfter(*current_);
}

// Holds the job, not the service, which may be gone by the time the job has run.
QCoro::Task<std::optional<KnowledgeBackupService::Found>>
KnowledgeBackupService::nothingFoundAfter(SharedTask<JobDone> reading)
{
    co_await reading.valueIfSucceeded();
    co_return std::nullopt;
}

void KnowledgeBackupService::enqueue(Job job)
{
    current_ = SharedTask<JobDone>(runAfter(std::exchange(current_, std::nullopt), this, std::move(job)));
}

QCoro::Task<KnowledgeBackupService::JobDone>
KnowledgeBackupService::runAfter(std::optional<SharedTask<JobDone>> previous, QPointer<KnowledgeBackupService> service,
                                 Job job)
{
    // The one who queued the job carries on first; the job runs from the event loop.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (previous) {
        co_await previous->valueIfSucceeded();
    }
    if (!service) {
        co_return JobDone {};
    }
    service->setWorking(true);
    co_await job(*service);
    if (service) {
        service->setWorking(false);
    }
    co_return JobDone {};
}

void KnowledgeBackupService::removeWorkingCopy()
{
    enqueue([](KnowledgeBackupService& service) -> QCoro::Task<> {
        // Nothing there is as good as removed, and a copy that stays is only disk space.
        LinkSafeRemoval::remove(service.directory_);
        co_return;
    });
}

void KnowledgeBackupService::publish(const KnowledgeBackupSettings& changed)
{
    settings_ = changed;
    settings_.save(defaults_);
    emit settingsChanged();
}

void KnowledgeBackupService::setWorking(bool working)
{
    if (isWorking_ == working) {
        return;
    }
    isWorking_ = working;
    emit isWorkingChanged();
}

void KnowledgeBackupService::cancelScheduled()
{
    if (scheduled_) {
        scheduled_->request_stop();
        scheduled_.reset();
    }
}
