#pragma once

#include <QString>
#include <stdexcept>
#include <string>

// Every failure of checking for and installing an update, with the sentence the update sheet
// shows for it.
class UpdateError : public std::exception {
public:
    enum class Case {
        manifestUnavailable,
    };

    explicit UpdateError(Case errorCase);

    Case errorCase() const { return case_; }
    QString errorDescription() const;
    const char* what() const noexcept override { return description_.c_str(); }

private:
    Case case_;
    std::string description_;
};
