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
    std::unique_ptr<Workspace> workspace = takeWorkspace(x.columns());
    const WhisperAttentionScratch attentionScratch {workspace->queries, workspace->mixed, workspace->scores,
                                                    &workspace->widenedWeight};
    for (const Layer& layer : layers_) {
        layer.attentionNorm.apply(x, workspace->normalised);
        layer.attention.attendToItselfAdding(workspace->normalised, workspace->keys, workspace->values,
                                             AttentionMask::none, attentionScratch, x);
        layer.mlpNorm.apply(x, workspace->normalised);
        layer.mlp.applyAdding(workspace->normalised, workspace->hidden, x, &workspace->widenedWeight);
    }
    idleWorkspaces_.giveBack(std::move(workspace));
    finalNorm_.applyInPlace(x);
    return x;
}

std::unique_ptr<WhisperEncoder::Workspace> WhisperEncoder::takeWorkspace(std::size_t width) const
{
    if (std::unique_ptr<Workspace> workspace = idleWorkspaces_.take()) {
        return workspace;
    }
    const std::size_t hiddenWidth = layers_.empty() ? 0 : layers_.front().mlp.hiddenWidth();
    return std::make_unique<Workspace>(Workspace {Matrix(positionCount_, width), Matrix(positionCount_, width),
                                                  Matrix(positionCount_, width), Matrix(positionCount_, width),
                                                  Matrix(positionCount_, width), Matrix(positionCount_, hiddenWidth),
                                                  Matrix(), Matrix()});
}

} // namespace Speech
