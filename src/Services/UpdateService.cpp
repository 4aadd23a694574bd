#include "Services/UpdateService.h"

#include "Models/UpdateManifest.h"
#include "Services/UpdateError.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/DeleteLater.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <memory>

namespace {

const QString lastUpdateCheckDateKey = QStringLiteral("lastUpdateCheckDate");
const QString lastUpdateReminderDateKey = QStringLiteral("lastUpdateReminderDate");
const QString skippedVersionKey = QStringLiteral("skippedVersion");
const QString autoUpdateKey = QStringLiteral("autoUpdate");

constexpr qint64 reminderIntervalSeconds = 24 * 60 * 60;
// Ends a manifest request that has gone quiet; the request as a whole is short anyway.
constexpr int idleTimeoutMilliseconds = 20'000;
}

UpdateService::UpdateService(DefaultsStore& defaults, UpdateServiceOptions options, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
    , options_(std::move(options))
{
    defaults_.registerDefaults({{autoUpdateKey, true}});
    loadLastCheckDate();
}

UpdateService& UpdateService::shared()
{
    static UpdateService* service = new UpdateService(AppEnvironment::defaults(), {}, QCoreApplication::instance());
    return *service;
}

std::optional<QUrl> UpdateService::manifestURL()
{
    const std::optional<QUrl>& website = UpdateServiceAddress::configured();
    return website ? std::optional(UpdateServiceAddress::manifestURL(*website)) : std::nullopt;
}

bool UpdateService::supportsAutomaticUpdates()
{
    return manifestURL().has_value();
}

bool UpdateService::isAutoUpdateEnabled(const DefaultsStore& defaults)
{
    const std::optional<QVariant> stored = defaults.persistedValue(autoUpdateKey);
    return stored && stored->typeId() == QMetaType::Bool ? stored->toBool() : true;
}

void UpdateService::setAutoUpdateEnabled(DefaultsStore& defaults, bool enabled)
{
    defaults.setValue(autoUpdateKey, enabled);
}

QCoro::Task<> UpdateService::checkForUpdates(bool silent)
{
    if (isCheckingForUpdates_) {
        co_return;
    }
    if (!options_.website) {
        setAvailableUpdate(std::nullopt);
        setCheckingForUpdates(false);
        co_return;
    }
    setCheckingForUpdates(true);
    const QPointer<UpdateService> self(this);
    std::optional<AppVersion> offer;
    QString failure;
    try {
        offer = co_await fetchOffer(*options_.website, options_.systemVersion, options_.extraCertificateAuthorities);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self) {
        co_return;
    }
    if (!offer) {
        AppLogger::error(QStringLiteral("Could not check for updates"), failure, AppLogger::service());
        setCheckingForUpdates(false);
        co_return;
    }
    applyOffer(*offer, silent);
}

QCoro::Task<AppVersion> UpdateService::fetchOffer(QUrl website, SystemVersion systemVersion,
                                                  QList<QSslCertificate> extraCertificateAuthorities)
{
    QNetworkRequest request(UpdateServiceAddress::manifestURL(website));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("User-Agent", "Tarvik/" + AppVersion::currentVersion().toUtf8());
    request.setTransferTimeout(idleTimeoutMilliseconds);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(extraCertificateAuthorities);
    request.setSslConfiguration(tls);

    const std::unique_ptr<QNetworkReply, DeleteLater> reply(manifestSession().get(request));
    co_await reply.get();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() && reply->error() != QNetworkReply::NoError) {
        throw std::runtime_error(reply->errorString().toStdString());
    }
    if (status.toInt() != 200) {
        throw UpdateError(UpdateError::Case::manifestUnavailable);
    }
    const std::optional<AppVersion> offer = UpdateManifest::decode(reply->readAll()).update(website, systemVersion);
    if (!offer) {
        throw UpdateError(UpdateError::Case::manifestUnavailable);
    }
    co_return *offer;
}

void UpdateService::applyOffer(const AppVersion& offer, bool silent)
{
    if (AppVersion::isNewerVersion(offer.version, AppVersion::currentVersion())) {
        if (!silent || !isVersionSkipped(offer.version)) {
            setAvailableUpdate(offer);
            emit showUpdateWindowPublisher(offer);
        }
    } else {
        setAvailableUpdate(std::nullopt);
    }
    setCheckingForUpdates(false);
    lastCheckDate_ = options_.now();
    emit lastCheckDateChanged();
    saveLastCheckDate();
}

QNetworkAccessManager& UpdateService::manifestSession()
{
    // One per process, kept in memory only: no disk cache, and the default cookie jar lives in
    // memory.
    static QNetworkAccessManager* session = [] {
        auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setCache(nullptr);
        return manager;
    }();
    return *session;
}

bool UpdateService::shouldCheckForUpdates() const
{
    return !lastCheckDate_ || hasDayPassedSince(lastCheckDate_);
}

bool UpdateService::shouldShowReminder() const
{
    if (!availableUpdate_) {
        return false;
    }
    const std::optional<QDateTime> remindedAt = storedDate(lastUpdateReminderDateKey);
    return !remindedAt || hasDayPassedSince(remindedAt);
}

void UpdateService::skipVersion(const QString& version)
{
    defaults_.setValue(skippedVersionKey, version);
    setAvailableUpdate(std::nullopt);
}

void UpdateService::markReminderShown()
{
    defaults_.setValue(lastUpdateReminderDateKey, options_.now());
}

bool UpdateService::isVersionSkipped(const QString& version) const
{
    const std::optional<QVariant> stored = defaults_.persistedValue(skippedVersionKey);
    return stored && stored->typeId() == QMetaType::QString && stored->toString() == version;
}

bool UpdateService::hasDayPassedSince(const std::optional<QDateTime>& date) const
{
    // A date in the future counts as not yet a day ago until a day after it.
    return date->secsTo(options_.now()) >= reminderIntervalSeconds;
}

std::optional<QDateTime> UpdateService::storedDate(const QString& key) const
{
    const std::optional<QVariant> stored = defaults_.persistedValue(key);
    if (!stored || stored->typeId() != QMetaType::QDateTime || !stored->toDateTime().isValid()) {
        return std::nullopt;
    }
    return stored->toDateTime();
}

void UpdateService::saveLastCheckDate()
{
    if (lastCheckDate_) {
        defaults_.setValue(lastUpdateCheckDateKey, *lastCheckDate_);
    }
}

void UpdateService::loadLastCheckDate()
{
    lastCheckDate_ = storedDate(lastUpdateCheckDateKey);
}

void UpdateService::setAvailableUpdate(std::optional<AppVersion> update)
{
    if (availableUpdate_ != update) {
        availableUpdate_ = std::move(update);
        emit availableUpdateChanged();
    }
}

void UpdateService::setCheckingForUpdates(bool checking)
{
    if (isCheckingForUpdates_ != checking) {
        isCheckingForUpdates_ = checking;
        emit isCheckingForUpdatesChanged();
    }
}
