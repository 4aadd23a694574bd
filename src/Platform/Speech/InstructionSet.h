#pragma once

namespace Speech {

// Hand-written kernels come in a portable form and in one for AVX2 with FMA and F16C. The
// Debian baseline is SSE2, so the wider form is chosen at run time.
enum class InstructionSet { scalar, avx2 };

// The widest set this processor runs.
InstructionSet bestInstructionSet();

// The requested set if this processor runs it, else the portable one.
InstructionSet usableInstructionSet(InstructionSet requested);

} // namespace Speech
