#include "Platform/Speech/SpeechModelError.h"

namespace Speech {

SpeechModelError::SpeechModelError(Case errorCase, const std::string& message)
    : std::runtime_error(message)
    , case_(errorCase)
{
}

} // namespace Speech
