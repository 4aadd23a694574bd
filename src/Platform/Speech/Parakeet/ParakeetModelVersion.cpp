#include "Platform/Speech/Parakeet/ParakeetModelVersion.h"

#include "Utilities/AppEnvironment.h"

namespace Speech {

std::string_view folderName(ParakeetModelVersion version)
{
    switch (version) {
    case ParakeetModelVersion::tdt06bV3: return "parakeet-tdt-0.6b-v3";
    case ParakeetModelVersion::tdt06bV2: return "parakeet-tdt-0.6b-v2";
    case ParakeetModelVersion::tdtCtc110m: return "parakeet-tdt_ctc-110m";
    }
    return "parakeet-tdt-0.6b-v3";
}

int decoderLayerCount(ParakeetModelVersion version)
{
    return version == ParakeetModelVersion::tdtCtc110m ? 1 : 2;
}

std::filesystem::path parakeetCacheFolder(ParakeetModelVersion version, const std::filesystem::path& dataFolder)
{
    return dataFolder / "models" / "parakeet" / folderName(version);
}

std::filesystem::path parakeetCacheFolder(ParakeetModelVersion version)
{
    return parakeetCacheFolder(version, AppEnvironment::dataDirectory().toStdString());
}

} // namespace Speech
