#pragma once

#include "Platform/Speech/Parakeet/ParakeetModel.h"
#include "Platform/Speech/Parakeet/SafetensorsType.h"

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The fixtures' micro Parakeet model (config.json + model.safetensors, float32), and an editable
// copy of it that tests change and write elsewhere, in any of the float types.
std::filesystem::path microModelFolder();

struct ParakeetTestModel {
    struct Tensor {
        std::vector<std::size_t> shape;
        std::vector<float> values;
    };

    std::string configuration; // config.json's text
    std::map<std::string, Tensor> tensors;

    static ParakeetTestModel loadMicro();

    // Writes config.json and model.safetensors into the folder, creating it.
    void write(const std::filesystem::path& folder, Speech::SafetensorsType type = Speech::SafetensorsType::f32) const;
};

// ‖actual − expected‖ / ‖expected‖, for outputs whose weights were rounded.
double relativeL2Error(std::span<const float> actual, std::span<const float> expected);

// The micro model, loaded once for all the tests that recognise with it.
inline const Speech::ParakeetModel& microModel()
{
    static const std::unique_ptr<Speech::ParakeetModel> model =
        Speech::ParakeetModel::load(microModelFolder(), Speech::ParakeetEncoderPrecision::asStored);
    return *model;
}
