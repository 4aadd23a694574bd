#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/NumericThreads.h"

#include <benchmark/benchmark.h>
#include <cblas.h>
#include <omp.h>
#include <random>
#include <thread>

// Matrix-product throughput at the shapes of Whisper's encoder (one 30 s window, 1500 frames),
// through the speech engine's product and through plain cblas_sgemm on the same data: the
// engine should reach OpenBLAS's own figure. Arguments: frames, output width, input width, threads.
namespace {

using Speech::Matrix;

Matrix randomMatrix(std::size_t rows, std::size_t columns)
{
    std::mt19937 generator(1);
    std::normal_distribution<float> distribution(0.0f, 0.05f);
    Matrix matrix(rows, columns);
    for (float& value : matrix.values()) {
        value = distribution(generator);
    }
    return matrix;
}

struct Operands {
    Matrix input; // [frames, input width]
    Matrix weight; // [output width, input width], as linear weights are stored
    Matrix output; // [frames, output width]

    explicit Operands(const benchmark::State& state)
        : input(randomMatrix(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(2))))
        , weight(randomMatrix(static_cast<std::size_t>(state.range(1)), static_cast<std::size_t>(state.range(2))))
        , output(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)))
    {
    }
};

void reportFlops(benchmark::State& state)
{
    const double flops = 2.0 * static_cast<double>(state.range(0)) * static_cast<double>(state.range(1))
        * static_cast<double>(state.range(2));
    state.counters["FLOPS"] = benchmark::Counter(flops, benchmark::Counter::kIsIterationInvariantRate);
}

void speechMultiply(benchmark::State& state)
{
    Speech::setNumericThreadCount(static_cast<int>(state.range(3)));
    Operands operands(state);
    for (auto _ : state) {
        Speech::multiply(operands.input, Speech::Transpose::no, operands.weight, Speech::Transpose::yes,
                         operands.output);
        benchmark::DoNotOptimize(operands.output.values().data());
    }
    reportFlops(state);
}

void openBlasSgemm(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(3));
    omp_set_num_threads(threads);
    openblas_set_num_threads(threads);
    Operands operands(state);
    const auto m = static_cast<blasint>(state.range(0));
    const auto n = static_cast<blasint>(state.range(1));
    const auto k = static_cast<blasint>(state.range(2));
    for (auto _ : state) {
        cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, m, n, k, 1.0f, operands.input.values().data(), k,
                    operands.weight.values().data(), k, 0.0f, operands.output.values().data(), n);
        benchmark::DoNotOptimize(operands.output.values().data());
    }
    reportFlops(state);
}

// tiny (384), base (512) and small (768): attention projections [d, d], the first MLP layer
// [4d, d], the second [d, 4d], and the second convolution unfolded [d, 3d]; then one head's
// attention scores (1500 keys of width 64).
void encoderShapes(benchmark::internal::Benchmark* benchmark)
{
    const auto hardwareThreads = static_cast<std::int64_t>(std::max(1u, std::thread::hardware_concurrency()));
    for (const std::int64_t threads : {std::int64_t {1}, std::int64_t {2}, hardwareThreads}) {
        for (const std::int64_t width : {384, 512, 768}) {
            benchmark->Args({1500, width, width, threads});
            benchmark->Args({1500, 4 * width, width, threads});
            benchmark->Args({1500, width, 4 * width, threads});
            benchmark->Args({1500, width, 3 * width, threads});
        }
        benchmark->Args({1500, 1500, 64, threads});
    }
    benchmark->ArgNames({"frames", "out", "in", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(speechMultiply)->Apply(encoderShapes);
BENCHMARK(openBlasSgemm)->Apply(encoderShapes);

} // namespace

BENCHMARK_MAIN();
