#include "Platform/Speech/Whisper/WhisperLanguages.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Speech::WhisperLanguages {

namespace {

constexpr std::array<std::string_view, count> codes {
    "en", "zh", "de", "es", "ru", "ko", "fr", "ja", "pt",  "tr", "pl", "ca", "nl", "ar", "sv", "it", "id",
    "hi", "fi", "vi", "he", "uk", "el", "ms", "cs", "ro",  "da", "hu", "ta", "no", "th", "ur", "hr", "bg",
    "lt", "la", "mi", "ml", "cy", "sk", "te", "fa", "lv",  "bn", "sr", "az", "sl", "kn", "et", "mk", "br",
    "eu", "is", "hy", "ne", "mn", "bs", "kk", "sq", "sw",  "gl", "mr", "pa", "si", "km", "sn", "yo", "so",
    "af", "oc", "ka", "be", "tg", "sd", "gu", "am", "yi",  "lo", "uz", "fo", "ht", "ps", "tk", "nn", "mt",
    "sa", "lb", "my", "bo", "tl", "mg", "as", "tt", "haw", "ln", "ha", "ba", "jw", "su", "yue"};

} // namespace

std::optional<int> indexOf(std::string_view code)
{
    const std::string_view known = code == "nb" ? std::string_view("no") : code;
    const auto found = std::find(codes.begin(), codes.end(), known);
    if (found == codes.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - codes.begin());
}

std::string codeAt(int index)
{
    if (index < 0 || index >= count) {
        throw std::out_of_range("No Whisper language at index " + std::to_string(index));
    }
    return std::string(codes[static_cast<std::size_t>(index)]);
}

} // namespace Speech::WhisperLanguages
