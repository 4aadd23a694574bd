#include "Services/UpdateError.h"

UpdateError::UpdateError(Case errorCase, QString message)
    : case_(errorCase)
    , message_(std::move(message))
    , description_(errorDescription().toStdString())
{
}

UpdateError::UpdateError(Case errorCase)
    : UpdateError(errorCase, QString())
{
    if (errorCase == Case::downloadFailed || errorCase == Case::copyFailed || errorCase == Case::invalidCandidateApp) {
        throw std::invalid_argument("this update error needs a message");
    }
}

UpdateError UpdateError::downloadFailed(QString message)
{
    return UpdateError(Case::downloadFailed, std::move(message));
}

UpdateError UpdateError::copyFailed(QString message)
{
    return UpdateError(Case::copyFailed, std::move(message));
}

UpdateError UpdateError::invalidCandidateApp(QString message)
{
    return UpdateError(Case::invalidCandidateApp, std::move(message));
}

QString UpdateError::errorDescription() const
{
    switch (case_) {
    case Case::downloadFailed: return QStringLiteral("Failed to download update: ") + message_;
    case Case::copyFailed: return QStringLiteral("Failed to install: ") + message_;
    case Case::invalidCandidateApp: return message_;
    case Case::mountFailed: return QStringLiteral("Failed to unpack the update archive.");
    case Case::appNotFoundInDMG: return QStringLiteral("Could not find the app inside the downloaded update.");
    case Case::verificationFailed: return QStringLiteral("The downloaded update failed verification.");
    case Case::signatureVerificationFailed:
        return QStringLiteral("The downloaded update is not signed by the expected developer.");
    case Case::untrustedDeveloper:
        return QStringLiteral("The downloaded update was signed by an unexpected developer.");
    case Case::gatekeeperAssessmentFailed: return QStringLiteral("This system did not accept the downloaded update.");
    case Case::checksumMismatch:
        return QStringLiteral("The downloaded update did not match the one Tarvik expected, so it was not installed.");
    case Case::manifestUnavailable: return QStringLiteral("Tarvik could not find an update it can use.");
    }
    Q_UNREACHABLE();
}
