#include "Services/UpdateError.h"

UpdateError::UpdateError(Case errorCase)
    : case_(errorCase)
    , description_(errorDescription().toStdString())
{
}

QString UpdateError::errorDescription() const
{
    switch (case_) {
    case Case::manifestUnavailable: return QStringLiteral("Tarvik could not find an update it can use.");
    }
    Q_UNREACHABLE();
}
