#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/MatrixView.h"
#include "Platform/Speech/Numeric/HalfMatrix.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

namespace Speech {

// A decoder step's attention over the audio's keys on the threads of the caller's region, each
// head's keys cut into stretches, one thread's piece each. Given whole heads, a team with more
// threads than heads (tiny's six on eight cores) left some threads idle while each of the others
// read a head's keys and values, and a thread the system held back kept a whole head from the
// rest. The stretches depend on the keys alone, never on the team, so a team's size changes no
// sum. What each stretch gives is kept here until the thread that finishes a head's last stretch
// joins them.
class KeyStretchAttention {
public:
    KeyStretchAttention() = default;
    // What it holds is scratch, so a copy (of a decoder's state) starts with none and makes its own.
    KeyStretchAttention(const KeyStretchAttention&) { }
    KeyStretchAttention& operator=(const KeyStretchAttention& other)
    {
        if (this != &other) {
            *this = KeyStretchAttention();
        }
        return *this;
    }
    KeyStretchAttention(KeyStretchAttention&&) = default;
    KeyStretchAttention& operator=(KeyStretchAttention&&) = default;

    // Makes room for `rows` queries of `headCount` heads of `headWidth` numbers over `keyCount`
    // keys. Called before the region whose threads then share it.
    void reserve(std::size_t rows, std::size_t headCount, std::size_t headWidth, std::size_t keyCount);

    // queries [rows, width] against keys and values [keys, width], into output [rows, width], with
    // room reserved for them. Every thread of the region calls it, and each returns once the output
    // is whole; outside a region the calling thread does it all.
    // Each piece projects its head's queries for itself through projectHead(first column, queries
    // [rows, head width]): a projection of its own would be one more meeting of the threads.
    using HeadProjection = std::function<void(std::size_t firstColumn, MatrixView queries)>;
    void attend(std::size_t rows, const HeadProjection& projectHead, const HalfMatrix& keys, const HalfMatrix& values,
                std::size_t headCount, MatrixView output);

private:
    // Joins each query's stretches of `head`, from the rows of `outputs` and `logSums` that attend
    // wrote, into its columns of `output`.
    static void join(std::size_t head, std::size_t rows, ConstMatrixView outputs, ConstMatrixView logSums,
                     MatrixView output);

    // [heads × rows, stretches × head width]: each stretch's mixed values, a query's stretches of
    // one head side by side.
    Matrix outputs_;
    // [heads × rows, stretches]: the log sums of the same.
    Matrix logSums_;
    // For each head, how many of its stretches are done in the attend under way.
    std::unique_ptr<std::atomic<std::size_t>[]> stretchesDone_;
    std::size_t headCapacity_ = 0;
};

} // namespace Speech
