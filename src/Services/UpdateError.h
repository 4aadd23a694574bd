#pragma once

#include <QString>
#include <stdexcept>
#include <string>

// Every failure of checking for and installing an update, with the sentence the update sheet
// shows for it.
class UpdateError : public std::exception {
public:
    enum class Case {
        downloadFailed,
        copyFailed,
        invalidCandidateApp,
        mountFailed,
        appNotFoundInDMG,
        verificationFailed,
        signatureVerificationFailed,
        untrustedDeveloper,
        gatekeeperAssessmentFailed,
        checksumMismatch,
        manifestUnavailable,
    };

    // Every case but the three that carry a message.
    explicit UpdateError(Case errorCase);
    static UpdateError downloadFailed(QString message);
    static UpdateError copyFailed(QString message);
    static UpdateError invalidCandidateApp(QString message);

    Case errorCase() const { return case_; }
    QString errorDescription() const;
    const char* what() const noexcept override { return description_.c_str(); }

private:
    UpdateError(Case errorCase, QString message);

    Case case_;
    QString message_;
    std::string description_;
};
