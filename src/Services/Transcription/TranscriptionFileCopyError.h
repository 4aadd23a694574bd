#pragma once

#include <QString>
#include <stdexcept>

// A file picked for transcription that could not be copied; the text is the file system's reason.
class TranscriptionFileCopyError : public std::runtime_error {
public:
    enum class Stage {
        opening, // the picked file could not be opened for reading
        copying, // reading it, or writing the copy, failed
    };

    TranscriptionFileCopyError(Stage stage, const QString& description);

    Stage stage() const { return stage_; }
    QString description() const;

private:
    Stage stage_;
};
