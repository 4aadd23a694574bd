#include "Platform/Speech/AudioLoadError.h"

namespace Speech {

AudioLoadError::AudioLoadError(Case errorCase, const std::string& message)
    : std::runtime_error(message)
    , case_(errorCase)
{
}

} // namespace Speech
