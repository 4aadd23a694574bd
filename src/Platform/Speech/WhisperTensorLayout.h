#pragma once

#include "Platform/Speech/WhisperHyperParameters.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Speech {

// The tensors a Whisper model of given hyper-parameters has, each with its shape (outermost
// first). Files list them in any order, so a reader matches by name.
class WhisperTensorLayout {
public:
    explicit WhisperTensorLayout(const WhisperHyperParameters& hyperParameters);

    // Nothing for a name that is not part of the model.
    const std::vector<std::size_t>* expectedShape(std::string_view name) const;
    const std::map<std::string, std::vector<std::size_t>, std::less<>>& shapes() const { return shapes_; }

private:
    void addAttention(const std::string& prefix, std::size_t width, std::size_t sourceWidth);
    void addLayerNorm(const std::string& prefix, std::size_t width);
    void addMlp(const std::string& prefix, std::size_t width);

    std::map<std::string, std::vector<std::size_t>, std::less<>> shapes_;
};

} // namespace Speech
