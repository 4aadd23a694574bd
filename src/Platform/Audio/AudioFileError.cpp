#include "Platform/Audio/AudioFileError.h"

AudioFileError::AudioFileError(const QString& description)
    : std::runtime_error(description.toStdString())
{
}

QString AudioFileError::description() const
{
    return QString::fromStdString(what());
}
