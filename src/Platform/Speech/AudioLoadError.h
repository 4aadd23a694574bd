#pragma once

#include <stdexcept>
#include <string>

namespace Speech {

// An audio or video file whose sound cannot be used for transcription; what() is the sentence
// shown to the user.
class AudioLoadError : public std::runtime_error {
public:
    enum class Case {
        fileMissing,
        unreadable, // not a format FFmpeg reads, or no decoder for its sound
        noSound, // no audio stream, or one without a single sample
        decodeFailed,
    };

    AudioLoadError(Case errorCase, const std::string& message);

    Case errorCase() const noexcept { return case_; }

private:
    Case case_;
};

} // namespace Speech
