#include "Services/Backup/KnowledgeBackupService.h"

#include "Services/Backup/KnowledgeBackupDocuments.h"
#include "Services/Backup/KnowledgeBackupError.h"
#include "Services/Backup/KnowledgeBackupRepository.h"
#include "Services/DictionaryService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/LearningStore.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DescribedError.h"
#include "Utilities/LinkSafeRemoval.h"

#include <QDir>
#include <qcoro/qcorotimer.h>

namespace {

const QLoggingCategory& logCategory()
{
    return AppLogger::category("Backup");
}

// An error of another kind than git's, told to the user as one of Tarvik's own with its
// description kept for the log.
KnowledgeBackupError unexpectedFailure(const std::exception_ptr& error)
{
    return KnowledgeBackupError(KnowledgeBackupError::Case::unexpected, describedError(error).toUtf8());
}

void logFailure(const QString& doing, const KnowledgeBackupError& error)
{
    AppLogger::error(QStringLiteral("Knowledge backup: %1 failed: %2").arg(doing, error.sentence()),
                     QString::fromUtf8(error.outputEnd()), logCategory());
}

}

KnowledgeBackupService::KnowledgeBackupService(DefaultsStore& defaults, QString directory, Stores stores,
                                               KnowledgeBackupGit::Options git, Clock clock, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , directory_(std::move(directory))
    , stores_(stores)
    , git_(std::move(git))
    , clock_(std::move(clock))
    , settings_(KnowledgeBackupSettings::load(defaults))
{
}

KnowledgeBackupService& KnowledgeBackupService::shared()
{
    static auto* service = new KnowledgeBackupService(
        AppEnvironment::defaults(), QDir(AppEnvironment::dataDirectory()).filePath(QStringLiteral("Backup")),
        {KnowledgeStore::shared(), LearningStore::shared(), DictionaryService::shared()});
    return *service;
}

KnowledgeBackupService::Clock KnowledgeBackupService::Clock::system()
{
    return {[] { return QDateTime::currentDateTimeUtc(); },
            [](std::chrono::milliseconds span) { return QCoro::sleepFor(span); }};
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

void KnowledgeBackupService::start()
{
    if (observers_.empty()) {
        observers_ = {
            connect(&stores_.knowledge, &KnowledgeStore::baseChanged, this, &KnowledgeBackupService::storesChanged),
            connect(&stores_.learning, &LearningStore::stateChanged, this, &KnowledgeBackupService::storesChanged),
            connect(&stores_.dictionary, &DictionaryService::entriesChanged, this,
                    &KnowledgeBackupService::storesChanged),
        };
    }
    storesChanged();
}

void KnowledgeBackupService::enable()
{
    KnowledgeBackupSettings changed = settings_;
    changed.isEnabled = true;
    changed.grantedRemote = settings_.remote;
    if (changed != settings_) {
        publish(changed);
    }
    backUpNow();
}

void KnowledgeBackupService::storesChanged()
{
    if (settings_.isAllowed()) {
        schedule(changeDelay);
    }
}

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
    enqueue(&KnowledgeBackupService::backUp);
}

QCoro::Task<std::optional<KnowledgeBackupService::Found>> KnowledgeBackupService::latestBackup()
{
    auto found = std::make_shared<std::optional<Found>>();
    enqueue([found](KnowledgeBackupService& service) { return readNewest(service, found); });
    return foundAfter(*current_, found);
}

// Holds the job, not the service, which may be gone by the time the job has run.
QCoro::Task<std::optional<KnowledgeBackupService::Found>>
KnowledgeBackupService::foundAfter(SharedTask<JobDone> reading, std::shared_ptr<std::optional<Found>> found)
{
    co_await reading.valueIfSucceeded();
    co_return std::move(*found);
}

void KnowledgeBackupService::restore(const Found& found)
{
    stores_.knowledge.replace(found.contents.notes);
    stores_.learning.replace(found.contents.learning);
    stores_.dictionary.replaceEntries(
        QList<DictionaryEntry>(found.contents.dictionary.cbegin(), found.contents.dictionary.cend()));
}

KnowledgeBackup::Contents KnowledgeBackupService::contents() const
{
    const QList<DictionaryEntry>& rules = stores_.dictionary.entries();
    return {stores_.knowledge.base(), stores_.learning.state(),
            std::vector<DictionaryEntry>(rules.cbegin(), rules.cend())};
}

// Each wait's task is made before its try block: GCC 12 destroys locals of a try block that spans
// a co_await, and temporaries of the co_await itself, twice.
QCoro::Task<> KnowledgeBackupService::backUp(KnowledgeBackupService& service)
{
    if (!service.settings_.isAllowed()) {
        co_return;
    }
    const QString remote = service.settings_.remote;
    QPointer<KnowledgeBackupService> alive(&service);
    QCoro::Task<std::optional<Sent>> sending = service.sendChanges(remote);
    std::optional<Sent> sent;
    std::optional<KnowledgeBackupError> failure;
    try {
        sent = co_await std::move(sending);
    } catch (const KnowledgeBackupError& error) {
        failure = error;
    } catch (...) {
        failure = unexpectedFailure(std::current_exception());
    }
    if (alive && (sent || failure)) {
        alive->finishRun(remote, sent, failure);
    }
}

QCoro::Task<std::optional<KnowledgeBackupService::Sent>> KnowledgeBackupService::sendChanges(QString remote)
{
    const std::optional<KnowledgeBackupDocuments::Files> files = KnowledgeBackupDocuments::encode(contents());
    if (!files) {
        co_return std::nullopt;
    }
    const QString digest = KnowledgeBackupDocuments::digest(*files);
    if (settings_.sentDigest == digest) {
        co_return std::nullopt;
    }
    const Sent sent {digest, clock_.now()};
    const KnowledgeBackupRepository repository(directory_, git_);
    co_await repository.send(remote, *files, sent.date);
    co_return sent;
}

void KnowledgeBackupService::finishRun(const QString& remote, const std::optional<Sent>& sent,
                                       const std::optional<KnowledgeBackupError>& failure)
{
    if (failure) {
        logFailure(QStringLiteral("sending"), *failure);
        // A copy that git could not work with is made anew next time.
        if (failure->errorCase() == KnowledgeBackupError::Case::local) {
            LinkSafeRemoval::remove(directory_);
        }
    }
    // The user changed the address or turned the backup off while the run was under way: what it
    // found out belongs to settings that are gone.
    if (settings_.remote != remote || !settings_.isAllowed()) {
        return;
    }
    KnowledgeBackupSettings changed = settings_;
    if (failure) {
        changed.lastError = failure->sentence();
    } else {
        changed.lastBackup = sent->date;
        changed.sentDigest = sent->digest;
        changed.lastError.reset();
    }
    publish(changed);
    if (failure) {
        schedule(retry);
    }
}

QCoro::Task<> KnowledgeBackupService::readNewest(KnowledgeBackupService& service,
                                                 std::shared_ptr<std::optional<Found>> found)
{
    const QString remote = service.settings_.remote;
    if (KnowledgeBackup::problem(remote)) {
        co_return;
    }
    const KnowledgeBackupRepository repository(service.directory_, service.git_);
    QPointer<KnowledgeBackupService> alive(&service);
    QCoro::Task<std::optional<KnowledgeBackupRepository::Newest>> reading = repository.newest(remote);
    std::optional<KnowledgeBackupRepository::Newest> newest;
    try {
        newest = co_await std::move(reading);
    } catch (const KnowledgeBackupError& error) {
        logFailure(QStringLiteral("reading"), error);
    } catch (...) {
        logFailure(QStringLiteral("reading"), unexpectedFailure(std::current_exception()));
    }
    if (newest) {
        *found = Found {std::move(newest->contents), newest->date};
    }
    // A look while the backup is off leaves nothing of the repository behind.
    if (alive && !alive->settings_.isAllowed()) {
        LinkSafeRemoval::remove(alive->directory_);
    }
}

void KnowledgeBackupService::schedule(std::chrono::milliseconds after)
{
    cancelScheduled();
    std::stop_source source;
    scheduled_ = source;
    runLater(this, source.get_token(), after);
}

QCoro::Task<> KnowledgeBackupService::runLater(QPointer<KnowledgeBackupService> service, std::stop_token stop,
                                               std::chrono::milliseconds after)
{
    const auto sleep = service->clock_.sleep;
    co_await sleep(after);
    if (!service || stop.stop_requested()) {
        co_return;
    }
    service->scheduled_.reset();
    service->enqueue(&KnowledgeBackupService::backUp);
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
    QCoro::Task<> running = job(*service);
    try {
        co_await std::move(running);
    } catch (...) {
        // The jobs say their own failures; this is the last guard, so the busy state never stays.
        AppLogger::error(QStringLiteral("Knowledge backup: a job failed"), describedError(std::current_exception()),
                         logCategory());
    }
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
