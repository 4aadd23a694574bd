#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/NumericRuntimeWaits.h"
#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/Parakeet/ParakeetInt8Conversion.h"
#include "Platform/Speech/Parakeet/ParakeetModel.h"
#include "Platform/Speech/Parakeet/ParakeetModelFiles.h"
#include "Platform/Speech/Parakeet/ParakeetTensorLayout.h"
#include "Platform/Speech/Parakeet/ParakeetWeights.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <sys/resource.h>

// Speed and memory of the Parakeet engine on any model folder: the time for 10 s of audio split
// into features, encoder and decoding, the encoder against its own matrix products run alone at
// the same shapes, the pages the first recognition after the warm-up faults in, and the peak
// resident memory.
// Usage: bench_ParakeetTranscription --model FOLDER --threads N [--precision int8|stored] [--reconvert]
//        (int8 converts the encoder first when the folder has no 8-bit copy yet, or always with
//        --reconvert, so that the peak is that of a first run; otherwise of a converted folder)
namespace {

using namespace Speech;
using Clock = std::chrono::steady_clock;

// The 8-core machine's OpenBLAS rate at the encoder's shapes (125 × 1024 × 4096), against which
// the one-second goal was set; machines with less throughput get a proportionally longer goal.
constexpr double referenceGflops = 393.0;
constexpr double audioSeconds = 10.0;
constexpr int repeats = 3;

double secondsOf(const std::function<void()>& work)
{
    double best = 1e30;
    for (int run = 0; run < repeats; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// Speech-like enough to drive every stage: a few harmonics whose pitch and loudness wander.
std::vector<float> syntheticAudio()
{
    std::vector<float> samples(static_cast<std::size_t>(audioSeconds * 16000));
    double phase = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / 16000.0;
        phase += 2.0 * M_PI * (140.0 + 40.0 * std::sin(2.0 * M_PI * 0.7 * t)) / 16000.0;
        const double envelope = 0.5 + 0.5 * std::sin(2.0 * M_PI * 3.1 * t);
        samples[i] = static_cast<float>(0.2 * envelope
                                        * (std::sin(phase) + 0.5 * std::sin(3 * phase) + 0.25 * std::sin(5 * phase)));
    }
    return samples;
}

Matrix randomMatrix(std::size_t rows, std::size_t columns)
{
    Matrix matrix(rows, columns);
    float value = 0.1f;
    for (float& entry : matrix.values()) {
        value = std::fmod(value * 1.618f + 0.3f, 1.0f);
        entry = value - 0.5f;
    }
    return matrix;
}

// The encoder's linear layers as plain float32 products over the model's stored weights, in
// the encoder's order, for `frames` encoder frames.
double matrixProductsAlone(const ParakeetConfig& config, const std::filesystem::path& folder, std::size_t frames)
{
    const ParakeetWeights weights(config, folder, ParakeetEncoderPrecision::asStored);
    const ParakeetTensorLayout layout(config);
    std::vector<std::pair<StoredMatrix, std::size_t>> products; // weight, rows of input
    for (const std::string& name : layout.encoderMatrixNames()) {
        // linear_pos runs over the 2T − 1 relative positions; every other layer over the T frames.
        products.emplace_back(weights.matrix(name), name.ends_with("linear_pos.weight") ? 2 * frames - 1 : frames);
    }
    std::size_t widest = 0;
    for (const auto& [matrix, rows] : products) {
        widest = std::max({widest, matrix.rows(), matrix.columns()});
    }
    const Matrix input = randomMatrix(2 * frames, widest);
    Matrix output(2 * frames, widest);
    Matrix scratch;
    return secondsOf([&] {
        for (const auto& [matrix, rows] : products) {
            multiply(input.view().rowBlock(0, rows).columnBlock(0, matrix.columns()), Transpose::no,
                     matrix.view(scratch), Transpose::yes,
                     output.view().rowBlock(0, rows).columnBlock(0, matrix.rows()));
        }
    });
}

double openBlasGflops()
{
    const Matrix input = randomMatrix(125, 1024);
    const Matrix weight = randomMatrix(4096, 1024);
    Matrix output(125, 4096);
    const double seconds = secondsOf([&] {
        for (int i = 0; i < 10; ++i) {
            multiply(input, Transpose::no, weight, Transpose::yes, output);
        }
    });
    return 10.0 * 2.0 * 125 * 1024 * 4096 / seconds / 1e9;
}

long minorPageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double peakResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    Speech::restartWithShortNumericWaits(argv);
    std::filesystem::path folder;
    int threads = 0;
    std::string precisionName = "stored";
    bool reconvert = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--reconvert") {
            reconvert = true;
            continue;
        }
        if (i + 1 == argc) {
            break;
        }
        ++i;
        if (option == "--model") {
            folder = argv[i];
        } else if (option == "--threads") {
            threads = std::stoi(argv[i]);
        } else if (option == "--precision") {
            precisionName = argv[i];
        }
    }
    if (folder.empty() || threads < 1 || (precisionName != "int8" && precisionName != "stored")) {
        std::cerr << "usage: " << argv[0] << " --model FOLDER --threads N [--precision int8|stored] [--reconvert]\n";
        return 2;
    }
    setNumericThreadCount(threads);
    const auto precision =
        precisionName == "int8" ? ParakeetEncoderPrecision::int8 : ParakeetEncoderPrecision::asStored;
    const bool firstRun =
        precision == ParakeetEncoderPrecision::int8 && (reconvert || !ParakeetModelFiles::exist(folder, precision));
    if (firstRun) {
        const auto start = Clock::now();
        convertParakeetEncoderToInt8(folder);
        std::printf("8-bit conversion:      %8.2f s (once per download), peak resident memory so far %.0f MB\n",
                    std::chrono::duration<double>(Clock::now() - start).count(), peakResidentMegabytes());
    }

    // Loaded as the app's preload loads it, warmed up.
    const auto loadStart = Clock::now();
    const std::unique_ptr<ParakeetModel> model = ParakeetModel::load(folder, precision);
    const double loadSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();
    const auto warmUpStart = Clock::now();
    model->warmUp();
    const double warmUpSeconds = std::chrono::duration<double>(Clock::now() - warmUpStart).count();
    const std::vector<float> audio = syntheticAudio();

    const long faultsBeforeFirst = minorPageFaults();
    const auto firstStart = Clock::now();
    ParakeetDecoderState firstState(model->config().predictionLayers);
    model->recognize(audio, firstState);
    const double firstSeconds = std::chrono::duration<double>(Clock::now() - firstStart).count();
    const long firstFaults = minorPageFaults() - faultsBeforeFirst;
    long warmFaults = 0;
    const double warmSeconds = secondsOf([&] {
        const long faultsBefore = minorPageFaults();
        ParakeetDecoderState state(model->config().predictionLayers);
        model->recognize(audio, state);
        warmFaults = minorPageFaults() - faultsBefore;
    });

    ParakeetFeatures::Frames frames = model->features().compute(audio);
    Matrix encoded = model->encoder().encode(frames.values, frames.validFrames);
    std::size_t tokens = 0;
    const double featureSeconds = secondsOf([&] { frames = model->features().compute(audio); });
    const double encoderSeconds =
        secondsOf([&] { encoded = model->encoder().encode(frames.values, frames.validFrames); });
    const double decodeSeconds = secondsOf([&] {
        ParakeetDecoderState state(model->config().predictionLayers);
        tokens = model->decode(encoded, state).size();
    });
    // Before the products alone map the float32 weights beside the model's own.
    const double peakMegabytes = peakResidentMegabytes();
    const double productSeconds = matrixProductsAlone(model->config(), folder, encoded.rows());
    const double gflops = openBlasGflops();

    const double total = featureSeconds + encoderSeconds + decodeSeconds;
    const double goal = std::max(1.0, referenceGflops / gflops);
    std::printf("model:                 %s (%d layers, width %d), %s encoder precision, %d threads\n", folder.c_str(),
                model->config().layerCount, model->config().modelWidth, precisionName.c_str(), threads);
    std::printf("load:                  %8.3f s, then warming up %.3f s\n", loadSeconds, warmUpSeconds);
    std::printf("first recognition:     %8.3f s  against %.3f s warm -> %.2f (goal at most 1.2)\n", firstSeconds,
                warmSeconds, firstSeconds / warmSeconds);
    std::printf("page faults:           %8ld in the first recognition, %ld in the last warm one\n", firstFaults,
                warmFaults);
    std::printf("features:              %8.3f s\n", featureSeconds);
    std::printf("encoder:               %8.3f s  (%zu frames)\n", encoderSeconds, encoded.rows());
    std::printf("decoding:              %8.3f s  (%zu tokens)\n", decodeSeconds, tokens);
    std::printf("total for %.0f s audio:  %8.3f s\n", audioSeconds, total);
    std::printf("encoder products alone:%8.3f s  -> encoder / products = %.2f (goal at most 1.3)\n", productSeconds,
                encoderSeconds / productSeconds);
    std::printf("OpenBLAS 125x1024x4096: %7.1f GFLOP/s; goal for this machine: %.2f s%s\n", gflops, goal,
                goal > 1.0 ? " (1 s scaled by 393 GFLOP/s over the measured rate)" : "");
    std::printf("peak resident memory:  %8.0f MB  (%s; goal for the first run below 1536 MB)\n", peakMegabytes,
                firstRun ? "first run: conversion, load and transcription" : "folder used as it is");
    return 0;
}
