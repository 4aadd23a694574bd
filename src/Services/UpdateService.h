#pragma once

#include "Models/AppVersion.h"
#include "Models/SystemVersion.h"
#include "Services/UpdateServiceAddress.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>
#include <functional>
#include <optional>

class DefaultsStore;
class QNetworkAccessManager;

struct UpdateServiceOptions {
    std::optional<QUrl> website = UpdateServiceAddress::configured();
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    SystemVersion systemVersion = SystemVersion::running();
    // Trusted beside the system's certificate authorities; TLS is always verified.
    QList<QSslCertificate> extraCertificateAuthorities;
};

// Knows whether a newer Tarvik is on offer: fetches the update manifest when asked, publishes a
// valid newer release, remembers when it last checked and which version the user skipped, and
// says when a reminder is due. Lives on the main thread.
class UpdateService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isCheckingForUpdates READ isCheckingForUpdates NOTIFY isCheckingForUpdatesChanged)

public:
    // Registers "autoUpdate" = true as a default; writes nothing.
    explicit UpdateService(DefaultsStore& defaults, UpdateServiceOptions options = {}, QObject* parent = nullptr);

    static UpdateService& shared();
    // The build's manifest address; none for builds that never check.
    static std::optional<QUrl> manifestURL();
    static bool supportsAutomaticUpdates();

    // The "autoUpdate" setting, on by default; a stored value that is not a Boolean counts as
    // none stored.
    static bool isAutoUpdateEnabled(const DefaultsStore& defaults);
    static void setAutoUpdateEnabled(DefaultsStore& defaults, bool enabled);

    const std::optional<AppVersion>& availableUpdate() const { return availableUpdate_; }
    bool isCheckingForUpdates() const { return isCheckingForUpdates_; }
    const std::optional<QDateTime>& lastCheckDate() const { return lastCheckDate_; }

    // One check. A silent one (at launch) does not offer the skipped version; one the user asked
    // for does. A failure is logged and changes nothing else; a call while a check runs returns
    // at once.
    QCoro::Task<> checkForUpdates(bool silent);

    // Whether a day has passed since the last successful check, or none was recorded.
    bool shouldCheckForUpdates() const;
    // Whether an offer stands and the user has not postponed it within the last day.
    bool shouldShowReminder() const;
    void skipVersion(const QString& version);
    void markReminderShown();

signals:
    void availableUpdateChanged();
    void isCheckingForUpdatesChanged();
    void lastCheckDateChanged();
    // Every newer release a check may offer, for the app to show the update window.
    void showUpdateWindowPublisher(const AppVersion& version);

private:
    static QNetworkAccessManager& manifestSession();
    static QCoro::Task<AppVersion> fetchOffer(QUrl website, SystemVersion systemVersion,
                                              QList<QSslCertificate> extraCertificateAuthorities);

    void applyOffer(const AppVersion& offer, bool silent);
    bool isVersionSkipped(const QString& version) const;
    bool hasDayPassedSince(const std::optional<QDateTime>& date) const;
    std::optional<QDateTime> storedDate(const QString& key) const;
    void saveLastCheckDate();
    void loadLastCheckDate();
    void setAvailableUpdate(std::optional<AppVersion> update);
    void setCheckingForUpdates(bool checking);

    DefaultsStore& defaults_;
    UpdateServiceOptions options_;
    std::optional<AppVersion> availableUpdate_;
    bool isCheckingForUpdates_ = false;
    std::optional<QDateTime> lastCheckDate_;
};
