#include "Platform/Speech/Parakeet/RelativePositionAttention.h"

#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/NumericCrew.h"
#include "Platform/Speech/Softmax.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Speech {

namespace {

constexpr std::size_t queriesPerBlock = 128;

struct Task {
    std::size_t head;
    std::size_t firstQuery;
    std::size_t queryCount;
};

// One thread's buffers as a block of queries over `frames` frames uses them.
struct BlockViews {
    BlockViews(RelativePositionAttentionScratch::Block& block, std::size_t frames, std::size_t headWidth)
        : contentQueries(scratchView(block.contentQueries, queriesPerBlock, headWidth))
        , positionQueries(scratchView(block.positionQueries, queriesPerBlock, headWidth))
        , scores(scratchView(block.scores, queriesPerBlock, frames))
        , positionScores(scratchView(block.positionScores, queriesPerBlock, frames + queriesPerBlock - 1))
    {
    }

    MatrixView contentQueries;
    MatrixView positionQueries;
    MatrixView scores;
    MatrixView positionScores;
};

} // namespace

void reserveRelativePositionAttention(RelativePositionAttentionScratch& scratch, std::size_t frames,
                                      std::size_t headWidth)
{
    scratch.threads.resize(std::max<std::size_t>(scratch.threads.size(), numericThreadCount()));
    for (RelativePositionAttentionScratch::Block& block : scratch.threads) {
        BlockViews(block, frames, headWidth);
    }
}

std::size_t relativePositionCount(std::size_t frames)
{
    return frames == 0 ? 0 : 2 * frames - 1;
}

void fillRelativePositionEmbeddings(MatrixView embeddings)
{
    const std::size_t count = embeddings.rows();
    const std::size_t frames = (count + 1) / 2;
    const std::size_t width = embeddings.columns();
    for (std::size_t row = 0; row < count; ++row) {
        const double position = static_cast<double>(frames) - 1.0 - static_cast<double>(row);
        for (std::size_t column = 0; column < width; column += 2) {
            const double frequency =
                std::exp(-static_cast<double>(column) * std::log(10000.0) / static_cast<double>(width));
            embeddings(row, column) = static_cast<float>(std::sin(position * frequency));
            if (column + 1 < width) {
                embeddings(row, column + 1) = static_cast<float>(std::cos(position * frequency));
            }
        }
    }
}

void relativePositionAttention(ConstMatrixView queries, ConstMatrixView keys, ConstMatrixView values,
                               ConstMatrixView positions, ConstMatrixView contentBias, ConstMatrixView positionBias,
                               MatrixView output, RelativePositionAttentionScratch& scratch)
{
    const std::size_t frames = queries.rows();
    const std::size_t width = queries.columns();
    const std::size_t heads = contentBias.rows();
    if (heads == 0 || width % heads != 0 || contentBias.columns() != width / heads || positionBias.rows() != heads
        || positionBias.columns() != width / heads || keys.rows() != frames || values.rows() != frames
        || output.rows() != frames || keys.columns() != width || values.columns() != width || output.columns() != width
        || positions.columns() != width || positions.rows() != relativePositionCount(frames)) {
        throw std::invalid_argument("Relative-position attention inputs do not fit together");
    }
    if (frames == 0) {
        return;
    }
    const std::size_t headWidth = width / heads;
    const float scale = 1.0f / std::sqrt(static_cast<float>(headWidth));

    std::vector<Task> tasks;
    for (std::size_t head = 0; head < heads; ++head) {
        for (std::size_t first = 0; first < frames; first += queriesPerBlock) {
            tasks.push_back({head, first, std::min(queriesPerBlock, frames - first)});
        }
    }
    const InstructionSet instructions = bestInstructionSet();
    scratch.threads.resize(std::max(scratch.threads.size(), static_cast<std::size_t>(numericThreadSlots())));
    // The products inside run single-threaded: OpenBLAS does not spread work from a parallel region.
    const bool worthThreads = tasks.size() > 1 && frames * frames * headWidth >= (1 << 18);
    shareOutOnNumericTeam(worthThreads, tasks.size(), [&](std::size_t begin, std::size_t end) {
        const BlockViews own(scratch.threads[static_cast<std::size_t>(NumericRegionMembership::threadOfThisThread())],
                             frames, headWidth);
        const MatrixView contentQueries = own.contentQueries;
        const MatrixView positionQueries = own.positionQueries;
        for (std::size_t index = begin; index < end; ++index) {
            const Task& task = tasks[index];
            const std::size_t rows = task.queryCount;
            const std::size_t firstColumn = task.head * headWidth;
            const std::span<const float> u = contentBias.row(task.head);
            const std::span<const float> v = positionBias.row(task.head);
            for (std::size_t row = 0; row < rows; ++row) {
                const std::span<const float> query = queries.row(task.firstQuery + row).subspan(firstColumn, headWidth);
                for (std::size_t column = 0; column < headWidth; ++column) {
                    contentQueries(row, column) = query[column] + u[column];
                    positionQueries(row, column) = query[column] + v[column];
                }
            }
            const MatrixView blockScores = own.scores.rowBlock(0, rows);
            multiply(contentQueries.rowBlock(0, rows), Transpose::no, keys.columnBlock(firstColumn, headWidth),
                     Transpose::yes, blockScores);
            // Query i meets key j at relative position i − j, row T − 1 − i + j of the embeddings;
            // this block's rows need the window starting at T − (last query + 1).
            const std::size_t lastQuery = task.firstQuery + rows - 1;
            const std::size_t windowStart = frames - 1 - lastQuery;
            const std::size_t windowLength = frames + rows - 1;
            const MatrixView blockPositionScores = own.positionScores.rowBlock(0, rows).columnBlock(0, windowLength);
            multiply(positionQueries.rowBlock(0, rows), Transpose::no,
                     positions.rowBlock(windowStart, windowLength).columnBlock(firstColumn, headWidth), Transpose::yes,
                     blockPositionScores);
            for (std::size_t row = 0; row < rows; ++row) {
                const std::span<float> score = blockScores.row(row);
                const float* shifted = blockPositionScores.row(row).data() + (rows - 1 - row);
                for (std::size_t key = 0; key < frames; ++key) {
                    score[key] = (score[key] + shifted[key]) * scale;
                }
                softmax(score, instructions);
            }
            multiply(blockScores, Transpose::no, values.columnBlock(firstColumn, headWidth), Transpose::no,
                     output.rowBlock(task.firstQuery, rows).columnBlock(firstColumn, headWidth));
        }
    });
}

} // namespace Speech
