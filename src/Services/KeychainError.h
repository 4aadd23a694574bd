#pragma once

#include <QString>
#include <optional>
#include <stdexcept>
#include <string>

// Every failure of the system keyring as KeychainHelper reports it, with the sentence shown on
// the settings page. No sentence ever holds the secret itself.
class KeychainError : public std::exception {
public:
    enum class Case {
        unexpectedStatus,
        duplicateItem,
        itemNotFound,
        unableToConvertToData,
        unableToConvertToString,
    };

    // Every case but unexpectedStatus, which carries the keyring's code and message.
    explicit KeychainError(Case errorCase);
    // The message is the keyring's own; empty when it gave none.
    static KeychainError unexpectedStatus(int status, QString message);

    Case errorCase() const { return case_; }
    // The keyring's code for unexpectedStatus; nothing for the other cases.
    std::optional<int> status() const { return status_; }

    QString errorDescription() const;
    const char* what() const noexcept override { return description_.c_str(); }

    // The same case and, for unexpectedStatus, the same code; the message does not count.
    bool operator==(const KeychainError& other) const { return case_ == other.case_ && status_ == other.status_; }

private:
    KeychainError(Case errorCase, std::optional<int> status, QString message);

    Case case_;
    std::optional<int> status_;
    QString message_;
    std::string description_;
};
