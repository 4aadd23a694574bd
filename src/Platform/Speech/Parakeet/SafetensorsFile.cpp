#include "Platform/Speech/Parakeet/SafetensorsFile.h"

#include "Platform/Speech/SpeechModelError.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace Speech {

namespace {

using Case = SpeechModelError::Case;

// Far above any real header (about 100 bytes per tensor), so a garbled length is refused before
// anything is allocated for it.
constexpr std::uint64_t largestHeaderBytes = 64ull << 20;

class HeaderReader {
public:
    HeaderReader(const std::filesystem::path& path, std::size_t dataBytes)
        : path_(path)
        , dataBytes_(dataBytes)
    {
    }

    [[noreturn]] void fail(Case errorCase, const std::string& problem) const
    {
        throw SpeechModelError(errorCase, "The speech model file " + path_.filename().string() + " " + problem + ".");
    }

    std::vector<std::size_t> shape(const std::string& name, const nlohmann::json& entry) const
    {
        const auto found = entry.find("shape");
        if (found == entry.end() || !found->is_array()) {
            fail(Case::malformedTensor, "gives tensor '" + name + "' no shape");
        }
        std::vector<std::size_t> dimensions;
        for (const nlohmann::json& dimension : *found) {
            if (!dimension.is_number_unsigned()) {
                fail(Case::malformedTensor, "gives tensor '" + name + "' a shape that is not a list of sizes");
            }
            dimensions.push_back(dimension.get<std::size_t>());
        }
        return dimensions;
    }

    std::size_t byteCount(const std::string& name, SafetensorsType type, const std::vector<std::size_t>& shape) const
    {
        std::size_t count = safetensorsElementBytes(type);
        for (const std::size_t dimension : shape) {
            if (dimension != 0 && count > std::numeric_limits<std::size_t>::max() / dimension) {
                fail(Case::malformedTensor, "gives tensor '" + name + "' a shape too large to hold");
            }
            count *= dimension;
        }
        return count;
    }

    std::pair<std::size_t, std::size_t> offsets(const std::string& name, const nlohmann::json& entry) const
    {
        const auto found = entry.find("data_offsets");
        if (found == entry.end() || !found->is_array() || found->size() != 2 || !(*found)[0].is_number_unsigned()
            || !(*found)[1].is_number_unsigned()) {
            fail(Case::malformedTensor, "gives tensor '" + name + "' no pair of data offsets");
        }
        const auto begin = (*found)[0].get<std::uint64_t>();
        const auto end = (*found)[1].get<std::uint64_t>();
        if (begin > end) {
            fail(Case::malformedTensor, "gives tensor '" + name + "' data that ends before it begins");
        }
        if (end > dataBytes_) {
            fail(Case::truncated,
                 "is cut short: tensor '" + name + "' needs data up to byte " + std::to_string(end) + " but only "
                     + std::to_string(dataBytes_) + " follow the header");
        }
        return {static_cast<std::size_t>(begin), static_cast<std::size_t>(end)};
    }

private:
    const std::filesystem::path& path_;
    std::size_t dataBytes_;
};

nlohmann::json parseHeader(const HeaderReader& reader, std::span<const std::byte> bytes)
{
    const char* text = reinterpret_cast<const char*>(bytes.data());
    try {
        nlohmann::json header = nlohmann::json::parse(text, text + bytes.size());
        if (!header.is_object()) {
            reader.fail(Case::malformedTensor, "has a header that is not a JSON object");
        }
        return header;
    } catch (const nlohmann::json::exception& error) {
        reader.fail(Case::malformedTensor, std::string("has a header that is not valid JSON (") + error.what() + ")");
    }
}

} // namespace

SafetensorsFile SafetensorsFile::open(const std::filesystem::path& path)
{
    MappedFile file(path);
    const std::span<const std::byte> bytes = file.bytes();
    const HeaderReader lengthReader(path, 0);
    std::uint64_t headerBytes = 0;
    if (bytes.size() < sizeof headerBytes) {
        lengthReader.fail(Case::truncated, "is too short to be a safetensors file");
    }
    std::memcpy(&headerBytes, bytes.data(), sizeof headerBytes);
    if (headerBytes > largestHeaderBytes || headerBytes > bytes.size() - sizeof headerBytes) {
        lengthReader.fail(Case::truncated,
                          "is cut short or not a safetensors file: its header claims " + std::to_string(headerBytes)
                              + " bytes");
    }
    const std::span<const std::byte> data = bytes.subspan(sizeof headerBytes + headerBytes);
    const HeaderReader reader(path, data.size());
    const nlohmann::json header = parseHeader(reader, bytes.subspan(sizeof headerBytes, headerBytes));

    SafetensorsTensorMap tensors;
    std::map<std::string, std::string, std::less<>> metadata;
    for (const auto& [name, entry] : header.items()) {
        if (name == "__metadata__") {
            if (!entry.is_object()) {
                reader.fail(Case::malformedTensor, "has metadata that is not a JSON object");
            }
            for (const auto& [key, value] : entry.items()) {
                if (value.is_string()) {
                    metadata.emplace(key, value.get<std::string>());
                }
            }
            continue;
        }
        if (!entry.is_object()) {
            reader.fail(Case::malformedTensor, "describes tensor '" + name + "' with something other than an object");
        }
        const auto dtype = entry.find("dtype");
        const std::string rawType = dtype != entry.end() && dtype->is_string() ? dtype->get<std::string>() : "";
        const std::optional<SafetensorsType> type = safetensorsTypeFromRaw(rawType);
        if (!type) {
            reader.fail(Case::unsupportedTensorType,
                        "stores tensor '" + name + "' as '" + rawType + "'; only F32, F16, BF16 and I8 can be read");
        }
        std::vector<std::size_t> shape = reader.shape(name, entry);
        const std::size_t expectedBytes = reader.byteCount(name, *type, shape);
        const auto [begin, end] = reader.offsets(name, entry);
        if (end - begin != expectedBytes) {
            reader.fail(Case::malformedTensor,
                        "gives tensor '" + name + "' " + std::to_string(end - begin)
                            + " bytes of data where its shape needs " + std::to_string(expectedBytes));
        }
        tensors.emplace(name, SafetensorsTensor {name, *type, std::move(shape), data.subspan(begin, end - begin)});
    }
    return SafetensorsFile(std::move(file), std::move(tensors), std::move(metadata));
}

const SafetensorsTensor* SafetensorsFile::find(std::string_view name) const
{
    const auto found = tensors_.find(name);
    return found == tensors_.end() ? nullptr : &found->second;
}

SafetensorsFile::SafetensorsFile(MappedFile file, SafetensorsTensorMap tensors,
                                 std::map<std::string, std::string, std::less<>> metadata)
    : file_(std::move(file))
    , tensors_(std::move(tensors))
    , metadata_(std::move(metadata))
{
}

} // namespace Speech
