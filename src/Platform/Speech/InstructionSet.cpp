#include "Platform/Speech/InstructionSet.h"

#include <algorithm>

namespace Speech {

namespace {

InstructionSet widestSetOfThisProcessor()
{
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma") || !__builtin_cpu_supports("f16c")) {
        return InstructionSet::scalar;
    }
    return __builtin_cpu_supports("avx512f") ? InstructionSet::avx512 : InstructionSet::avx2;
}

} // namespace

InstructionSet bestInstructionSet()
{
    static const InstructionSet best = widestSetOfThisProcessor();
    return best;
}

InstructionSet usableInstructionSet(InstructionSet requested)
{
    return std::min(requested, bestInstructionSet());
}

bool usesAvx2(InstructionSet requested)
{
    return usableInstructionSet(requested) >= InstructionSet::avx2;
}

} // namespace Speech
