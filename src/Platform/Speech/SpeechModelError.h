#pragma once

#include <stdexcept>
#include <string>

namespace Speech {

// A speech model file that cannot be used; what() is the sentence shown to the user.
class SpeechModelError : public std::runtime_error {
public:
    enum class Case {
        fileMissing,
        fileUnreadable,
        badMagic,
        unsupportedHyperParameter,
        badMelFilters,
        badVocabulary,
        truncated,
        tooManyDimensions,
        malformedTensor,
        unsupportedTensorType,
        duplicateTensor,
        unknownTensor,
        missingTensor,
        wrongShape,
        oldQuantisationVersion,
    };

    SpeechModelError(Case errorCase, const std::string& message);

    Case errorCase() const noexcept { return case_; }

private:
    Case case_;
};

} // namespace Speech
