#pragma once

#include "Constants/AppSignals.h"
#include "Models/AppVersion.h"
#include "Models/SystemVersion.h"
#include "Services/FolderExchange.h"
#include "Services/RelaunchScript.h"
#include "Services/UpdateServiceAddress.h"
#include "Services/UpdateSignature.h"

#include <QCoreApplication>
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

    // Installing: where this copy runs from, the key releases are signed with, how the new copy
    // takes this one's place, and how the app hands over to it.
    QString executablePath = QCoreApplication::applicationFilePath();
    QByteArray updatePublicKey = UpdateSignature::configuredPublicKey();
    std::function<QString(const QString& newFolder, const QString& oldFolder)> exchangeFolders =
        &FolderExchange::exchange;
    std::function<void(const QString& executable, const QString& oldCopy)> relaunch = [](const QString& executable,
                                                                                         const QString& oldCopy) {
        RelaunchScript::start(QCoreApplication::applicationPid(), executable, oldCopy);
    };
    // The app's normal deferred quit, which flushes every store first.
    std::function<void()> quit = [] { emit AppSignals::shared().quitRequested(); };
};

// Knows whether a newer Tarvik is on offer: fetches the update manifest when asked, publishes a
// valid newer release, remembers when it last checked and which version the user skipped, and
// says when a reminder is due. Lives on the main thread.
class UpdateService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isCheckingForUpdates READ isCheckingForUpdates NOTIFY isCheckingForUpdatesChanged)
    Q_PROPERTY(bool isInstalling READ isInstalling NOTIFY installStateChanged)
    Q_PROPERTY(double installProgress READ installProgress NOTIFY installStateChanged)
    Q_PROPERTY(QString installPhase READ installPhase NOTIFY installStateChanged)
    Q_PROPERTY(QString installStatus READ installStatus NOTIFY installStateChanged)
    Q_PROPERTY(QString installError READ installError NOTIFY installStateChanged)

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
    bool isInstalling() const { return isInstalling_; }
    double installProgress() const { return installProgress_; }
    QString installPhase() const { return installPhase_; }
    QString installStatus() const { return installStatus_; }
    // Empty while there is no error.
    QString installError() const { return installError_.value_or(QString()); }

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

    // Downloads the release, proves it is the maker's (digest, signature, a safe listing, its
    // id), puts it in place of this install in one step, then starts it and quits. A failure
    // leaves this install as it was and removes what was downloaded or unpacked. A call while
    // an installation runs does nothing.
    QCoro::Task<> installUpdate(AppVersion update);

    // The SHA-256 of a file as 64 lower-case hexadecimal digits, read in 1 MiB chunks.
    static QString sha256(const QString& path);

signals:
    void availableUpdateChanged();
    void isCheckingForUpdatesChanged();
    void lastCheckDateChanged();
    // Every newer release a check may offer, for the app to show the update window.
    void showUpdateWindowPublisher(const AppVersion& version);
    void installStateChanged();

private:
    // The one HTTP client of update checks and downloads.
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
    QCoro::Task<> install(const AppVersion& update);
    void setInstallStep(const QString& phase, const QString& status, double target);
    void failInstallation(const QString& message);

    DefaultsStore& defaults_;
    UpdateServiceOptions options_;
    std::optional<AppVersion> availableUpdate_;
    bool isCheckingForUpdates_ = false;
    std::optional<QDateTime> lastCheckDate_;
    bool isInstalling_ = false;
    double installProgress_ = 0;
    QString installPhase_;
    QString installStatus_;
    std::optional<QString> installError_;
};
