#include "Platform/Speech/KeyStretchAttention.h"

#include "Platform/Speech/Attention.h"
#include "Platform/Speech/NumericThreads.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Speech {

namespace {

// A window's 1500 keys make four stretches: with tiny's six heads, three pieces for each of eight
// threads, each still long enough that its join costs nothing beside it.
constexpr std::size_t keysPerStretch = 384;

std::size_t stretchesOf(std::size_t keyCount)
{
    return std::max<std::size_t>(1, (keyCount + keysPerStretch - 1) / keysPerStretch);
}

} // namespace

void KeyStretchAttention::reserve(std::size_t rows, std::size_t headCount, std::size_t headWidth, std::size_t keyCount)
{
    const std::size_t stretches = stretchesOf(keyCount);
    scratchView(outputs_, headCount * rows, stretches * headWidth);
    scratchView(logSums_, headCount * rows, stretches);
    if (headCount > headCapacity_) {
        stretchesDone_ = std::make_unique<std::atomic<std::size_t>[]>(headCount);
        headCapacity_ = headCount;
    }
}

void KeyStretchAttention::attend(std::size_t rows, const HeadProjection& projectHead, const HalfMatrix& keys,
                                 const HalfMatrix& values, std::size_t headCount, MatrixView output)
{
    const std::size_t stretches = stretchesOf(keys.rows());
    const std::size_t headWidth = headCount == 0 ? 0 : output.columns() / headCount;
    if (headCount == 0 || output.columns() % headCount != 0 || headCount > headCapacity_ || keys.rows() == 0
        || outputs_.values().size() < headCount * rows * stretches * headWidth
        || logSums_.values().size() < headCount * rows * stretches || output.rows() != rows) {
        throw std::invalid_argument("Attention in stretches of keys does not fit the room made for it");
    }
    const MatrixView outputs(outputs_.values().data(), headCount * rows, stretches * headWidth);
    const MatrixView logSums(logSums_.values().data(), headCount * rows, stretches);
    shareOutOnNumericThreads(headCount * stretches, [&](std::size_t begin, std::size_t end) {
        // Kept by each thread from one call to the next: a decoder step makes one per layer.
        thread_local std::vector<float> scores;
        thread_local Matrix queries;
        for (std::size_t piece = begin; piece < end; ++piece) {
            const std::size_t head = piece / stretches;
            const std::size_t stretch = piece % stretches;
            const std::size_t firstColumn = head * headWidth;
            const MatrixView headQueries = scratchView(queries, rows, headWidth);
            projectHead(firstColumn, headQueries);
            attendOneHeadToKeys(headQueries, keys, values, firstColumn, keys.rows() * stretch / stretches,
                                keys.rows() * (stretch + 1) / stretches,
                                outputs.rowBlock(head * rows, rows).columnBlock(stretch * headWidth, headWidth),
                                logSums.rowBlock(head * rows, rows).columnBlock(stretch, 1), scores);
            // The thread that finishes a head's last stretch sees the others' writes, and joins.
            if (stretchesDone_[head].fetch_add(1, std::memory_order_acq_rel) + 1 == stretches) {
                stretchesDone_[head].store(0, std::memory_order_relaxed);
                join(head, rows, outputs, logSums, output);
            }
        }
    });
}

void KeyStretchAttention::join(std::size_t head, std::size_t rows, ConstMatrixView outputs, ConstMatrixView logSums,
                               MatrixView output)
{
    const std::size_t stretches = logSums.columns();
    const std::size_t headWidth = outputs.columns() / stretches;
    for (std::size_t query = 0; query < rows; ++query) {
        const std::size_t row = head * rows + query;
        joinKeyStretches(logSums.row(row), ConstMatrixView(outputs.row(row).data(), stretches, headWidth),
                         output.row(query).subspan(head * headWidth, headWidth));
    }
}

} // namespace Speech
