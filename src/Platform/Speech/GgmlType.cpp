#include "Platform/Speech/GgmlType.h"

#include "Platform/Speech/QuantisedBlocks.h"

namespace Speech {

std::optional<GgmlType> ggmlTypeFromRaw(std::int32_t raw)
{
    switch (raw) {
    case 0: return GgmlType::f32;
    case 1: return GgmlType::f16;
    case 2: return GgmlType::q4_0;
    case 3: return GgmlType::q4_1;
    case 6: return GgmlType::q5_0;
    case 7: return GgmlType::q5_1;
    case 8: return GgmlType::q8_0;
    default: return std::nullopt;
    }
}

std::int32_t toRaw(GgmlType type)
{
    return static_cast<std::int32_t>(type);
}

std::string_view ggmlTypeName(GgmlType type)
{
    switch (type) {
    case GgmlType::f32: return "f32";
    case GgmlType::f16: return "f16";
    case GgmlType::q4_0: return "q4_0";
    case GgmlType::q4_1: return "q4_1";
    case GgmlType::q5_0: return "q5_0";
    case GgmlType::q5_1: return "q5_1";
    case GgmlType::q8_0: return "q8_0";
    }
    return "unknown";
}

std::size_t ggmlBlockLength(GgmlType type)
{
    return type == GgmlType::f32 || type == GgmlType::f16 ? 1 : quantisedBlockLength;
}

std::size_t ggmlBlockBytes(GgmlType type)
{
    switch (type) {
    case GgmlType::f32: return sizeof(float);
    case GgmlType::f16: return sizeof(std::uint16_t);
    case GgmlType::q4_0: return sizeof(BlockQ4_0);
    case GgmlType::q4_1: return sizeof(BlockQ4_1);
    case GgmlType::q5_0: return sizeof(BlockQ5_0);
    case GgmlType::q5_1: return sizeof(BlockQ5_1);
    case GgmlType::q8_0: return sizeof(BlockQ8_0);
    }
    return 0;
}

} // namespace Speech
