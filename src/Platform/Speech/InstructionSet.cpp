#include "Platform/Speech/InstructionSet.h"

namespace Speech {

namespace {

bool processorRunsAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("f16c");
}

} // namespace

InstructionSet bestInstructionSet()
{
    static const InstructionSet best = processorRunsAvx2() ? InstructionSet::avx2 : InstructionSet::scalar;
    return best;
}

InstructionSet usableInstructionSet(InstructionSet requested)
{
    return requested == InstructionSet::avx2 ? bestInstructionSet() : InstructionSet::scalar;
}

} // namespace Speech
