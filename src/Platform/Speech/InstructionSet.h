#pragma once

namespace Speech {

// Hand-written kernels come in a portable form and in one for AVX2 with FMA and F16C; those a
// model spends most of its own time in (the dots that read stored weights, softmax and GELU)
// also in one for AVX-512. The Debian baseline is SSE2, so the widest form is chosen at run
// time. Each set includes the ones before it: a kernel with no AVX-512 form runs its AVX2 form.
enum class InstructionSet { scalar, avx2, avx512 };

// The widest set this processor runs.
InstructionSet bestInstructionSet();

// The requested set if this processor runs it, else the widest one below it that it runs.
InstructionSet usableInstructionSet(InstructionSet requested);

// Whether a kernel's AVX2 form (or a wider one) may run for the requested set here.
bool usesAvx2(InstructionSet requested);

// Of a kernel's three forms, the widest the requested set may run here.
template <typename Form>
Form widestForm(InstructionSet requested, Form scalar, Form avx2, Form avx512)
{
    switch (usableInstructionSet(requested)) {
    case InstructionSet::avx512: return avx512;
    case InstructionSet::avx2: return avx2;
    case InstructionSet::scalar: break;
    }
    return scalar;
}

} // namespace Speech
