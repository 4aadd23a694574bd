#include "Platform/Speech/Parakeet/ParakeetModelFiles.h"

#include "Platform/Speech/Parakeet/SafetensorsFile.h"
#include "Platform/Speech/SpeechModelError.h"

#include <string>
#include <system_error>

namespace Speech::ParakeetModelFiles {

namespace {

bool isNonEmptyFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) > 0 && !error;
}

} // namespace

bool exist(const std::filesystem::path& folder, ParakeetEncoderPrecision precision)
{
    if (!isNonEmptyFile(folder / configuration) || !isNonEmptyFile(folder / weights)) {
        return false;
    }
    if (precision == ParakeetEncoderPrecision::asStored) {
        return true;
    }
    try {
        const SafetensorsFile encoder = SafetensorsFile::open(folder / int8Encoder);
        const auto format = encoder.metadata().find(int8FormatKey);
        const auto source = encoder.metadata().find(int8SourceBytesKey);
        return format != encoder.metadata().end() && format->second == int8FormatValue
            && source != encoder.metadata().end()
            && source->second == std::to_string(std::filesystem::file_size(folder / weights));
    } catch (const SpeechModelError&) {
        return false;
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
}

} // namespace Speech::ParakeetModelFiles
