#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Why a backup could not be sent or read, as one of the few kinds the user is told about. The
// sentence is ours, never git's; git's own words go only to the log.
class KnowledgeBackupError : public std::exception {
public:
    enum class Case {
        // The address could not be reached, or git could not sign in there.
        unreachable,
        // The repository turned the backup away.
        refused,
        // A git command ran past its limit and was stopped.
        timedOut,
        // Git could not do its part on this computer.
        local,
        // Something else failed, a fault of Tarvik's own.
        unexpected,
    };

    // `output` is what git wrote, of which only the end is kept.
    explicit KnowledgeBackupError(Case errorCase, const QByteArray& output = {});

    Case errorCase() const { return case_; }
    // The sentence stored as the last error and shown on the knowledge page.
    QString sentence() const;
    // The end of git's output, for the log.
    const QByteArray& outputEnd() const { return outputEnd_; }

    const char* what() const noexcept override { return "knowledge backup failed"; }

private:
    Case case_;
    QByteArray outputEnd_;
};
