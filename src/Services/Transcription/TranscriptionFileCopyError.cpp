#include "Services/Transcription/TranscriptionFileCopyError.h"

TranscriptionFileCopyError::TranscriptionFileCopyError(Stage stage, const QString& description)
    : std::runtime_error(description.toStdString())
    , stage_(stage)
{
}

QString TranscriptionFileCopyError::description() const
{
    return QString::fromStdString(what());
}
