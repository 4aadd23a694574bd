#include "Platform/Speech/Parakeet/SafetensorsType.h"

namespace Speech {

std::optional<SafetensorsType> safetensorsTypeFromRaw(std::string_view raw)
{
    for (const SafetensorsType type :
         {SafetensorsType::f32, SafetensorsType::f16, SafetensorsType::bf16, SafetensorsType::i8}) {
        if (toRaw(type) == raw) {
            return type;
        }
    }
    return std::nullopt;
}

std::string_view toRaw(SafetensorsType type)
{
    switch (type) {
    case SafetensorsType::f32: return "F32";
    case SafetensorsType::f16: return "F16";
    case SafetensorsType::bf16: return "BF16";
    case SafetensorsType::i8: return "I8";
    }
    return "F32";
}

std::size_t safetensorsElementBytes(SafetensorsType type)
{
    switch (type) {
    case SafetensorsType::f32: return 4;
    case SafetensorsType::f16:
    case SafetensorsType::bf16: return 2;
    case SafetensorsType::i8: return 1;
    }
    return 4;
}

} // namespace Speech
