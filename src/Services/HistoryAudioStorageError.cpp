#include "Services/HistoryAudioStorageError.h"

HistoryAudioStorageError::HistoryAudioStorageError(const QString& description)
    : std::runtime_error(description.toStdString())
{
}

QString HistoryAudioStorageError::description() const
{
    return QString::fromStdString(what());
}
