#pragma once

#include <filesystem>
#include <string_view>

namespace Speech {

// The Parakeet model versions the engine runs, each downloaded into a folder of its own.
enum class ParakeetModelVersion {
    tdt06bV3, // 0.6 billion parameters, third version (25 languages)
    tdt06bV2, // 0.6 billion parameters, second version (English)
    tdtCtc110m, // 110 million parameters, TDT with a CTC head (English)
};

// The version's folder name, which is also its repository's name.
std::string_view folderName(ParakeetModelVersion version);

// The LSTM layers of the version's prediction network, which a decoder state is made for.
int decoderLayerCount(ParakeetModelVersion version);

// Where a version's files are kept: <data folder>/models/parakeet/<folder name>. Inside the data
// folder, not a cache folder that users and tools clear: these are downloads of up to 2.4 GB.
std::filesystem::path parakeetCacheFolder(ParakeetModelVersion version, const std::filesystem::path& dataFolder);

// The same under the app's data folder.
std::filesystem::path parakeetCacheFolder(ParakeetModelVersion version);

} // namespace Speech
