#include "Services/KeychainError.h"

KeychainError::KeychainError(Case errorCase, std::optional<int> status, QString message)
    : case_(errorCase)
    , status_(status)
    , message_(std::move(message))
{
    description_ = errorDescription().toStdString();
}

KeychainError::KeychainError(Case errorCase)
    : KeychainError(errorCase, std::nullopt, QString())
{
    if (errorCase == Case::unexpectedStatus) {
        throw std::invalid_argument("unexpectedStatus needs the keyring's code");
    }
}

KeychainError KeychainError::unexpectedStatus(int status, QString message)
{
    return KeychainError(Case::unexpectedStatus, status, std::move(message));
}

QString KeychainError::errorDescription() const
{
    switch (case_) {
    case Case::unexpectedStatus:
        return QStringLiteral("System keyring error %1: %2")
            .arg(*status_)
            .arg(message_.isEmpty() ? QStringLiteral("Unknown error") : message_);
    case Case::duplicateItem: return QStringLiteral("A credential is already stored in the system keyring.");
    case Case::itemNotFound: return QStringLiteral("No credential was found in the system keyring.");
    case Case::unableToConvertToData:
        return QStringLiteral("The credential could not be encoded for the system keyring.");
    case Case::unableToConvertToString:
        return QStringLiteral("The credential stored in the system keyring could not be read.");
    }
    Q_UNREACHABLE();
}
