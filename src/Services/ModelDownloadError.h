#pragma once

#include <QString>
#include <stdexcept>

// Why a speech model's files could not be fetched, in a sentence fit to show the user.
class ModelDownloadError : public std::runtime_error {
public:
    explicit ModelDownloadError(const QString& sentence)
        : std::runtime_error(sentence.toStdString())
    {
    }
};
