#include "Platform/Speech/Parakeet/SlaneyMelFilterbank.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Speech {

namespace {

constexpr double hertzPerLinearMel = 200.0 / 3.0;
constexpr double logarithmicFromHertz = 1000.0;
constexpr double logarithmicFromMel = logarithmicFromHertz / hertzPerLinearMel;
const double logarithmicStep = std::log(6.4) / 27.0;

double hertzToMel(double hertz)
{
    return hertz >= logarithmicFromHertz ? logarithmicFromMel + std::log(hertz / logarithmicFromHertz) / logarithmicStep
                                         : hertz / hertzPerLinearMel;
}

double melToHertz(double mel)
{
    return mel >= logarithmicFromMel ? logarithmicFromHertz * std::exp(logarithmicStep * (mel - logarithmicFromMel))
                                     : hertzPerLinearMel * mel;
}

} // namespace

Matrix slaneyMelFilterbank(int sampleRate, int fftLength, int melBands)
{
    const auto bins = static_cast<std::size_t>(fftLength / 2 + 1);
    const auto bands = static_cast<std::size_t>(melBands);
    const double nyquist = sampleRate / 2.0;

    std::vector<double> binHertz(bins);
    for (std::size_t bin = 0; bin < bins; ++bin) {
        binHertz[bin] = nyquist * static_cast<double>(bin) / static_cast<double>(bins - 1);
    }
    // bands + 2 edges evenly spaced in mel; band i rises from edge i to i + 1 and falls to i + 2.
    const double highestMel = hertzToMel(nyquist);
    std::vector<double> edges(bands + 2);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        edges[i] = melToHertz(highestMel * static_cast<double>(i) / static_cast<double>(bands + 1));
    }

    Matrix filters(bands, bins);
    for (std::size_t band = 0; band < bands; ++band) {
        const double area = 2.0 / (edges[band + 2] - edges[band]);
        for (std::size_t bin = 0; bin < bins; ++bin) {
            const double rising = (binHertz[bin] - edges[band]) / (edges[band + 1] - edges[band]);
            const double falling = (edges[band + 2] - binHertz[bin]) / (edges[band + 2] - edges[band + 1]);
            filters(band, bin) = static_cast<float>(std::max(0.0, std::min(rising, falling)) * area);
        }
    }
    return filters;
}

} // namespace Speech
