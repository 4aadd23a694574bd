#include "Services/UpdateService.h"

#include "Services/InstallFolder.h"
#include "Services/UpdateArchive.h"
#include "Services/UpdateDownload.h"
#include "Services/UpdateError.h"
#include "Services/UpdateInstallProgress.h"
#include "Services/UpdateSignature.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtConcurrent>

namespace {

constexpr qint64 digestChunkSize = 1024 * 1024;

// A folder of the installation's own, removed with everything in it unless kept.
std::unique_ptr<QTemporaryDir> privateFolder(const QString& templatePath)
{
    auto folder = std::make_unique<QTemporaryDir>(templatePath);
    if (!folder->isValid()) {
        throw std::runtime_error(folder->errorString().toStdString());
    }
    return folder;
}

// The sentence of a failure, also of one thrown on a worker thread (which arrives wrapped).
QString describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const QUnhandledException& wrapped) {
        return wrapped.exception() ? describe(wrapped.exception()) : QStringLiteral("Unknown error");
    } catch (const UpdateError& error) {
        return error.errorDescription();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString parentFolder(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

}

QCoro::Task<> UpdateService::installUpdate(AppVersion update)
{
    if (isInstalling_) {
        co_return;
    }
    isInstalling_ = true;
    installProgress_ = 0;
    installError_.reset();
    setInstallStep(QStringLiteral("Downloading"), QStringLiteral("Preparing download…"), 0);
    try {
        co_await install(update);
    } catch (...) {
        failInstallation(describe(std::current_exception()));
    }
}

QCoro::Task<> UpdateService::install(const AppVersion& update)
{
    const auto download = privateFolder(QDir::temp().filePath(QStringLiteral("tarvik-update-XXXXXX")));
    const QString archive = download->filePath(QStringLiteral("Tarvik-update.tar.xz"));
    QElapsedTimer clock;
    clock.start();
    co_await UpdateDownload::toFile(
        manifestSession(), update.downloadURL, archive, options_.extraCertificateAuthorities,
        [this, &clock](UpdateDownload::Progress step) {
            const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
            const double target = step.total
                ? static_cast<double>(step.written) / static_cast<double>(*step.total) * 0.8
                : installProgress_;
            setInstallStep(QStringLiteral("Downloading"),
                           UpdateInstallProgress::downloadStatus(step.written, step.total, seconds), target);
        });
    setInstallStep(QStringLiteral("Verifying"), QStringLiteral("Download complete. Preparing update…"), 0.82);

    setInstallStep(QStringLiteral("Verifying"), QStringLiteral("Checking downloaded update…"), 0.84);
    if (co_await QtConcurrent::run(&UpdateService::sha256, archive) != update.sha256) {
        throw UpdateError(UpdateError::Case::checksumMismatch);
    }
    QUrl signatureURL = update.downloadURL;
    signatureURL.setPath(signatureURL.path(QUrl::FullyEncoded) + QStringLiteral(".sig"), QUrl::TolerantMode);
    const std::optional<QByteArray> signature =
        co_await UpdateDownload::smallFile(manifestSession(), signatureURL, options_.extraCertificateAuthorities);
    if (!signature || !UpdateSignature::verify(options_.updatePublicKey, *signature, update.version, update.sha256)) {
        throw UpdateError(UpdateError::Case::signatureVerificationFailed);
    }
    co_await QtConcurrent::run(&UpdateArchive::verifyListing, archive);

    setInstallStep(QStringLiteral("Unpacking"), QStringLiteral("Opening downloaded update…"), 0.9);
    const std::optional<QString> installed = InstallFolder::containing(options_.executablePath);
    if (!installed) {
        throw UpdateError::copyFailed(QStringLiteral("this copy of Tarvik was not installed from a release archive."));
    }
    // Beside the install, so the exchange stays on one file system.
    const auto staging = privateFolder(parentFolder(*installed) + QStringLiteral("/.tarvik-update-XXXXXX"));
    co_await QtConcurrent::run(&UpdateArchive::unpack, archive, staging->path());

    setInstallStep(QStringLiteral("Installing"), QStringLiteral("Copying new app into place…"), 0.95);
    const std::optional<QString> candidate = InstallFolder::firstAppFolder(staging->path());
    if (!candidate) {
        throw UpdateError(UpdateError::Case::appNotFoundInDMG);
    }
    const std::optional<QString> identifier = InstallFolder::identifier(*candidate);
    if (!identifier || identifier->isEmpty()) {
        throw UpdateError::invalidCandidateApp(QStringLiteral("Downloaded update is missing a bundle identifier."));
    }
    if (*identifier != QLatin1String(InstallFolder::tarvikIdentifier)) {
        throw UpdateError::invalidCandidateApp(
            QStringLiteral("Downloaded update has an unexpected bundle identifier."));
    }
    const QString exchangeError = co_await QtConcurrent::run(options_.exchangeFolders, *candidate, *installed);
    if (!exchangeError.isEmpty()) {
        throw std::runtime_error(exchangeError.toStdString());
    }

    // The replaced copy now lies in the staging folder; the script removes it once this process
    // has exited.
    staging->setAutoRemove(false);
    setInstallStep(QStringLiteral("Relaunching"), QStringLiteral("Finishing update…"), 1.0);
    options_.relaunch(QDir(*installed).filePath(QLatin1String(InstallFolder::executableName)), staging->path());
    options_.quit();
}

QString UpdateService::sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(file.errorString().toStdString());
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (true) {
        const QByteArray chunk = file.read(digestChunkSize);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                throw std::runtime_error(file.errorString().toStdString());
            }
            break;
        }
        hash.addData(chunk);
    }
    return QString::fromLatin1(hash.result().toHex());
}

void UpdateService::setInstallStep(const QString& phase, const QString& status, double target)
{
    installPhase_ = phase;
    installStatus_ = status;
    installProgress_ = UpdateInstallProgress::eased(installProgress_, target);
    emit installStateChanged();
}

void UpdateService::failInstallation(const QString& message)
{
    isInstalling_ = false;
    installError_ = message;
    installPhase_.clear();
    installStatus_.clear();
    emit installStateChanged();
}
