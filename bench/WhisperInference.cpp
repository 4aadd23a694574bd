#include "EndToEnd/BusyProcesses.h"
#include "Platform/Speech/LogitScans.h"
#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/NumericCrew.h"
#include "Platform/Speech/NumericRuntimeWaits.h"
#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/Whisper/WhisperDecoderLogits.h"
#include "Platform/Speech/Whisper/WhisperEngine.h"
#include "Platform/Speech/Whisper/WhisperLogitFilter.h"
#include "Platform/Speech/Whisper/WhisperTokenSampler.h"
#include "Support/Speech/WhisperModelWriter.h"

#include <algorithm>
#include <atomic>
#include <cblas.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <omp.h>
#include <optional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

// Speed and memory of the Whisper engine on any ggml model file, for one 30 s window:
//   bench_WhisperInference (--model PATH | --random SIZE-TYPE) [--threads N] [--steps N] [--busy N]
// --random writes an English model of random weights first, e.g. small-f16 or tiny-q8_0 (sizes
// micro, tiny, base, small; types f32, f16, q8_0): the speed is the weights' shapes', not their values'.
// (N decoder steps in each of three rounds, each round followed by an encode, as in dictation).
// Besides the times it measures, in the same run, what they are judged against: the encoder's
// matrix products run alone through OpenBLAS at the same shapes and thread count (the encoder,
// timed after decoding and with the decoder's cross-attention keys and values of the window,
// should take at most 1.2× that), and one read of the decoder's weights at their stored type (a
// decoder step should take at most 1.5× that). Peak resident memory is the whole process's.
// --busy N measures everything again beside N processes that only compute, first in this
// benchmark's session and then in one of their own (as a build in a terminal runs, which the
// scheduler weighs as one), and prints how much longer each took.
namespace {

using Clock = std::chrono::steady_clock;
using Speech::Matrix;

struct Arguments {
    std::filesystem::path model;
    std::string random;
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int steps = 32;
    int busyProcesses = 0;
};

bool parse(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--model") {
            arguments.model = argv[i + 1];
        } else if (name == "--random") {
            arguments.random = argv[i + 1];
        } else if (name == "--threads") {
            arguments.threads = std::max(1, std::atoi(argv[i + 1]));
        } else if (name == "--steps") {
            arguments.steps = std::max(1, std::atoi(argv[i + 1]));
        } else if (name == "--busy") {
            arguments.busyProcesses = std::max(0, std::atoi(argv[i + 1]));
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && arguments.model.empty() != arguments.random.empty();
}

// The fastest of a few runs, in milliseconds: the least disturbed by the rest of the machine.
double bestMilliseconds(int runs, const std::function<void()>& work)
{
    double best = INFINITY;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

double elapsedMilliseconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

Matrix randomMatrix(std::size_t rows, std::size_t columns, std::mt19937& generator)
{
    std::normal_distribution<float> distribution(0.0f, 0.05f);
    Matrix matrix(rows, columns);
    for (float& value : matrix.values()) {
        value = distribution(generator);
    }
    return matrix;
}

// One product c[m, n] = a[m, k]·op(b) with the strides the encoder uses.
struct Product {
    std::size_t m, n, k;
    bool transposeB; // b is [n, k] (a linear weight, keys) rather than [k, n] (values)
    std::size_t strideA, strideB; // row strides: a head reads its columns of a wider matrix
    int count;
};

// Every matrix product of one encoder window: the two convolutions as unfolded products, per
// layer the four attention projections and the two feed-forward layers, and per head the scores
// and the mixing of the values.
std::vector<Product> encoderProducts(const Speech::WhisperHyperParameters& p)
{
    const auto d = static_cast<std::size_t>(p.nAudioState);
    const auto frames = static_cast<std::size_t>(p.nAudioCtx);
    const auto layers = p.nAudioLayer;
    const auto heads = p.nAudioHead;
    const std::size_t headWidth = d / static_cast<std::size_t>(heads);
    return {
        {2 * frames, d, static_cast<std::size_t>(p.nMels) * 3, true, static_cast<std::size_t>(p.nMels) * 3,
         static_cast<std::size_t>(p.nMels) * 3, 1},
        {frames, d, 3 * d, true, 3 * d, 3 * d, 1},
        {frames, d, d, true, d, d, 4 * layers},
        {frames, 4 * d, d, true, d, d, layers},
        {frames, d, 4 * d, true, 4 * d, 4 * d, layers},
        {frames, frames, headWidth, true, d, d, heads * layers},
        {frames, headWidth, frames, false, frames, d, heads * layers},
        // the decoder's cross-attention keys and values of the window
        {frames, static_cast<std::size_t>(p.nTextState), d, true, d, d, 2 * p.nTextLayer},
    };
}

double productsAloneMilliseconds(const std::vector<Product>& products)
{
    std::mt19937 generator(1);
    struct Operands {
        Product product;
        Matrix a, b, c;
    };
    std::vector<Operands> operands;
    for (const Product& product : products) {
        const std::size_t bRows = product.transposeB ? product.n : product.k;
        operands.push_back({product, randomMatrix(product.m, product.strideA, generator),
                            randomMatrix(bRows, product.strideB, generator), Matrix(product.m, product.n)});
    }
    return bestMilliseconds(3, [&operands] {
        for (Operands& o : operands) {
            const Product& p = o.product;
            for (int repeat = 0; repeat < p.count; ++repeat) {
                cblas_sgemm(CblasRowMajor, CblasNoTrans, p.transposeB ? CblasTrans : CblasNoTrans,
                            static_cast<blasint>(p.m), static_cast<blasint>(p.n), static_cast<blasint>(p.k), 1.0f,
                            o.a.values().data(), static_cast<blasint>(p.strideA), o.b.values().data(),
                            static_cast<blasint>(p.strideB), 0.0f, o.c.values().data(), static_cast<blasint>(p.n));
            }
        }
    });
}

// Reads every byte of the decoder's weights once, as a step must, with the same threads shared
// out as a step's products are: the fastest read we know, where a thread the system holds back
// delays the read no more than it can delay a step.
class DecoderWeightRead {
public:
    explicit DecoderWeightRead(const Speech::WhisperModelFile& file)
    {
        constexpr std::size_t pieceBytes = 64 * 1024;
        for (const auto& [name, tensor] : file.tensors()) {
            if (name.starts_with("decoder.")) {
                const std::span<const std::byte> bytes = tensor.bytes();
                for (std::size_t first = 0; first < bytes.size(); first += pieceBytes) {
                    pieces_.push_back(bytes.subspan(first, std::min(pieceBytes, bytes.size() - first)));
                }
                bytes_ += bytes.size();
            }
        }
    }

    ~DecoderWeightRead()
    {
        if (checksum_ == 42) {
            std::puts(""); // keeps the reads from being optimised away
        }
    }

    std::size_t bytes() const { return bytes_; }

    void run()
    {
        std::atomic<std::uint64_t> sum = 0;
        Speech::onNumericCrew(true, [&] {
            Speech::shareOutOnNumericThreads(pieces_.size(), [&](std::size_t first, std::size_t end) {
                std::uint64_t ownSum = 0;
                for (std::size_t index = first; index < end; ++index) {
                    const std::span<const std::byte> piece = pieces_[index];
                    for (std::size_t offset = 0; offset + sizeof(std::uint64_t) <= piece.size();
                         offset += sizeof(std::uint64_t)) {
                        std::uint64_t word;
                        std::memcpy(&word, piece.data() + offset, sizeof word);
                        ownSum += word;
                    }
                }
                sum.fetch_add(ownSum, std::memory_order_relaxed);
            });
        });
        checksum_ += sum;
    }

private:
    std::vector<std::span<const std::byte>> pieces_;
    std::size_t bytes_ = 0;
    std::uint64_t checksum_ = 0;
};

double peakResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Rounds of decoding, each followed by an encode.
constexpr int rounds = 3;

// The times of one run of the bench, in milliseconds.
struct Times {
    double encoder, backToBack, products, prompt, step, choice, read;
};

Times measure(const Speech::WhisperEngine& engine, Speech::ConstMatrixView window, const std::vector<int>& prompt,
              const Arguments& arguments, DecoderWeightRead& read)
{
    const Speech::WhisperSpecialTokens& special = engine.tokenizer().specialTokens();
    // A window's encoding includes the keys and values its decoding attends to, as in dictation:
    // the previous window's decoding has ended, and its buffers are there to be used again.
    Matrix encoded;
    std::optional<Speech::WhisperDecoderLogits> logits;
    const auto encodeWindow = [&] {
        const Speech::NumericWorkTeam team;
        encoded = engine.encoder().encode(window);
        logits.reset();
        logits.emplace(engine.decoder(), encoded);
    };
    Times times {};
    encodeWindow();
    times.backToBack = bestMilliseconds(3, encodeWindow);
    times.products = productsAloneMilliseconds(encoderProducts(engine.hyperParameters()));

    std::vector<float> last;
    times.prompt = bestMilliseconds(3, [&] {
        const Speech::NumericWorkTeam team;
        logits->rewind();
        last = logits->advance(prompt);
    });
    // Dictation encodes a window after decoding the last one, never two windows back to back, so
    // the encoder is timed right after each round of decoding. Within a round, steps and reads
    // take turns, so both meet the same load from the rest of the machine; each is taken as the
    // median of its runs.
    std::vector<double> stepTimes;
    std::vector<double> choiceTimes;
    std::vector<double> readTimes;
    // Each token is chosen from the step's logits as dictation chooses it: the timestamp rules, the
    // likeliest token, and its log-probability.
    const Speech::WhisperLogitFilter filter(special, false);
    const Speech::WhisperTokenSampler sampler(5);
    std::mt19937_64 generator(1);
    std::vector<int> chosen;
    double logProbabilities = 0.0;
    times.encoder = INFINITY;
    for (int round = 0; round < rounds; ++round) {
        {
            // The engine sizes a window's team when the window starts, as encodeWindow does.
            const Speech::NumericWorkTeam team;
            logits->rewind();
            last = logits->advance(prompt);
            chosen.clear();
            for (int step = 0; step < arguments.steps; ++step) {
                choiceTimes.push_back(elapsedMilliseconds([&] {
                    filter.apply(last, chosen);
                    chosen.push_back(sampler.choose(last, 0.0f, generator));
                    logProbabilities += last[static_cast<std::size_t>(chosen.back())] - Speech::logSumExp(last);
                }));
                const int token = chosen.back();
                stepTimes.push_back(
                    elapsedMilliseconds([&] { last = logits->advance(std::span<const int>(&token, 1)); }));
                readTimes.push_back(elapsedMilliseconds([&read] { read.run(); }));
            }
        }
        times.encoder = std::min(times.encoder, elapsedMilliseconds(encodeWindow));
    }
    times.step = median(stepTimes);
    times.choice = median(choiceTimes);
    times.read = median(readTimes);
    if (logProbabilities > 0.0) {
        std::puts(""); // keeps the choices from being optimised away
    }
    return times;
}

void printTimes(const Times& times, const DecoderWeightRead& read, int steps)
{
    std::printf("encoder, one 30 s window after decoding, with its cross-attention keys and values:\n");
    std::printf("                                 %9.2f ms   (best of 3)\n", times.encoder);
    std::printf("  back to back:                  %9.2f ms\n", times.backToBack);
    std::printf("  its matrix products alone:     %9.2f ms   ratio %.2f (goal <= 1.20)\n", times.products,
                times.encoder / times.products);
    std::printf("decoder, 4-token prompt:         %9.2f ms\n", times.prompt);
    std::printf("decoder, per token over cache:   %9.3f ms   (median of %d steps)\n", times.step, rounds * steps);
    std::printf("  choosing it from the logits:   %9.3f ms   (timestamp rules, likeliest, log-probability)\n",
                times.choice);
    std::printf("  decoder weights read once:     %9.3f ms   (%.1f MB, median of as many) ratio %.2f (goal <= 1.50)\n",
                times.read, static_cast<double>(read.bytes()) / (1024.0 * 1024.0), times.step / times.read);
}

// Writes the model --random names into the temporary folder and points the arguments at it.
bool writeRandomModel(Arguments& arguments)
{
    const std::size_t dash = arguments.random.find('-');
    const std::string size = arguments.random.substr(0, dash);
    const std::string type = dash == std::string::npos ? std::string() : arguments.random.substr(dash + 1);
    std::optional<Speech::GgmlType> weights;
    for (const Speech::GgmlType candidate : {Speech::GgmlType::f32, Speech::GgmlType::f16, Speech::GgmlType::q8_0}) {
        if (type == Speech::ggmlTypeName(candidate)) {
            weights = candidate;
        }
    }
    if (!weights) {
        std::fprintf(stderr, "--random takes SIZE-TYPE with TYPE f32, f16 or q8_0, not %s\n", arguments.random.c_str());
        return false;
    }
    arguments.model = std::filesystem::temp_directory_path() / ("bench-whisper-" + arguments.random + ".bin");
    try {
        writeRandomWhisperModel({.size = size, .english = true, .weights = *weights}, arguments.model);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Could not write the model: %s\n", error.what());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Speech::restartWithShortNumericWaits(argv);
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: %s (--model PATH | --random SIZE-TYPE) [--threads N] [--steps N] [--busy N]\n",
                     argv[0]);
        return 2;
    }
    if (!arguments.random.empty()) {
        if (!writeRandomModel(arguments)) {
            return 2;
        }
    }
    Speech::setNumericThreadCount(arguments.threads);
    openblas_set_num_threads(arguments.threads);

    std::shared_ptr<Speech::WhisperEngine> engine;
    try {
        engine = Speech::WhisperEngine::load(arguments.model);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    const Speech::WhisperHyperParameters& p = engine->hyperParameters();

    std::mt19937 generator(7);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    std::vector<float> samples(30 * 16000);
    for (float& sample : samples) {
        sample = noise(generator);
    }
    const Matrix mel = engine->logMel().compute(samples);
    const auto window = mel.view().columnBlock(0, engine->encoder().windowFrames());
    const Speech::WhisperSpecialTokens& special = engine->tokenizer().specialTokens();
    const std::vector<int> prompt = special.multilingual
        ? std::vector<int> {special.startOfTranscript, special.firstLanguage, special.transcribe,
                            special.firstTimestamp}
        : std::vector<int> {special.startOfTranscript, special.noTimestamps, 15496, 995};

    DecoderWeightRead read(engine->modelFile());
    const Times quiet = measure(*engine, window, prompt, arguments, read);
    const double fileMb = static_cast<double>(std::filesystem::file_size(arguments.model)) / (1024.0 * 1024.0);
    const double peakMb = peakResidentMegabytes();
    std::printf("model %s (%.1f MB, width %d, %d+%d layers), %d threads\n", arguments.model.c_str(), fileMb,
                p.nAudioState, p.nAudioLayer, p.nTextLayer, arguments.threads);
    printTimes(quiet, read, arguments.steps);
    std::printf("peak resident memory:            %9.1f MB   (%.1f MB over the model file)\n", peakMb, peakMb - fileMb);
    if (arguments.busyProcesses == 0) {
        return 0;
    }

    for (const BusyProcesses::Session session : BusyProcesses::sessions) {
        Times busy {};
        {
            const BusyProcesses others(arguments.busyProcesses, session);
            busy = measure(*engine, window, prompt, arguments, read);
        }
        std::printf("\nbeside %d busy processes %s:\n", arguments.busyProcesses, BusyProcesses::describe(session));
        printTimes(busy, read, arguments.steps);
        std::printf("busy / without (goal <= 3.50 at 2 busy processes per core): encoder %.2f, prompt %.2f, "
                    "per token %.2f, its choice %.2f, products alone %.2f, weight read %.2f\n",
                    busy.encoder / quiet.encoder, busy.prompt / quiet.prompt, busy.step / quiet.step,
                    busy.choice / quiet.choice, busy.products / quiet.products, busy.read / quiet.read);
    }
    return 0;
}
