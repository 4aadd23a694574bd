#include "Platform/Speech/Whisper/WhisperEncoder.h"

#include "Platform/Speech/Convolution1d.h"
#include "Platform/Speech/Gelu.h"
#include "Platform/Speech/Numeric/AddInPlace.h"

#include <stdexcept>

namespace Speech {

WhisperEncoder::WhisperEncoder(const WhisperModelFile& file)
    : file_(&file)
    , positionCount_(static_cast<std::size_t>(file.hyperParameters().nAudioCtx))
    , finalNorm_(file, "encoder.ln_post")
{
    const WhisperHyperParameters& p = file.hyperParameters();
    for (int layer = 0; layer < p.nAudioLayer; ++layer) {
        const std::string block = "encoder.blocks." + std::to_string(layer);
        layers_.push_back(Layer {WhisperNorm(file, block + ".attn_ln"),
                                 WhisperAttention(file, block + ".attn", p.nAudioHead),
                                 WhisperNorm(file, block + ".mlp_ln"), WhisperMlp(file, block)});
    }
}

// The stored kernel [out, in, taps] is already the [out, in·taps] layout the convolution takes.
Matrix WhisperEncoder::convolve(ConstMatrixView timeMajorInput, const std::string& prefix, std::size_t stride) const
{
    const GgmlTensor& weight = file_->tensor(prefix + ".weight");
    const Matrix stored = weight.toMatrix();
    const std::size_t outputChannels = weight.shape().front();
    const Matrix kernel(outputChannels, stored.values().size() / outputChannels,
                        std::vector<float>(stored.values().begin(), stored.values().end()));
    const Matrix bias = file_->tensor(prefix + ".bias").toMatrix();
    Matrix output = convolve1d(timeMajorInput, kernel, bias.values(), Convolution1dShape {3, stride, 1});
    gelu(output.values());
    return output;
}

Matrix WhisperEncoder::encode(ConstMatrixView melWindow) const
{
    if (melWindow.columns() != windowFrames()
        || melWindow.rows() != static_cast<std::size_t>(file_->hyperParameters().nMels)) {
        throw std::invalid_argument("The encoder takes one window of " + std::to_string(windowFrames()) + " frames of "
                                    + std::to_string(file_->hyperParameters().nMels) + " mel bands");
    }
    Matrix frames(melWindow.columns(), melWindow.rows());
    for (std::size_t band = 0; band < melWindow.rows(); ++band) {
        for (std::size_t frame = 0; frame < melWindow.columns(); ++frame) {
            frames(frame, band) = melWindow(band, frame);
        }
    }

    Matrix x = convolve(convolve(frames, "encoder.conv1", 1), "encoder.conv2", 2);
    addInPlace(x, file_->tensor("encoder.positional_embedding").toMatrix());
    for (const Layer& layer : layers_) {
        addInPlace(x, layer.attention.attendToItself(layer.attentionNorm.apply(x)));
        addInPlace(x, layer.mlp.apply(layer.mlpNorm.apply(x)));
    }
    finalNorm_.applyInPlace(x);
    return x;
}

} // namespace Speech
