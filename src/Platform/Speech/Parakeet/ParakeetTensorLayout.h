#pragma once

#include "Platform/Speech/Parakeet/ParakeetConfig.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Speech {

// The tensors of a Parakeet TDT model in the mlx-community layout (NeMo names; convolution
// kernels channel-last, Conv2d [out, h, w, in], Conv1d [out, k, in]; each LSTM layer as Wx, Wh and
// one bias), each with its shape. The encoder's weight matrices are listed apart: they are what
// the 8-bit conversion stores as integers.
class ParakeetTensorLayout {
public:
    explicit ParakeetTensorLayout(const ParakeetConfig& config);

    // Nothing for a name the model does not have.
    const std::vector<std::size_t>* expectedShape(std::string_view name) const;
    const std::map<std::string, std::vector<std::size_t>, std::less<>>& shapes() const { return shapes_; }
    const std::vector<std::string>& encoderMatrixNames() const { return encoderMatrixNames_; }

    // Tensors a published file may carry that the engine does not run (the hybrid models' CTC
    // head, BatchNorm's step counter): accepted and ignored.
    static bool isIgnored(std::string_view name);

private:
    void add(const std::string& name, std::vector<std::size_t> shape);
    void addEncoderMatrix(const std::string& name, std::vector<std::size_t> shape, bool withBias);
    void addLayer(const ParakeetConfig& config, const std::string& prefix);

    std::map<std::string, std::vector<std::size_t>, std::less<>> shapes_;
    std::vector<std::string> encoderMatrixNames_;
};

} // namespace Speech
