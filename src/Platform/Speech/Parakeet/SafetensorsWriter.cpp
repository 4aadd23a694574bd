#include "Platform/Speech/Parakeet/SafetensorsWriter.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <numeric>
#include <stdexcept>
#include <system_error>

namespace Speech {

namespace {

std::size_t byteCount(const SafetensorsEntry& entry)
{
    return std::accumulate(entry.shape.begin(), entry.shape.end(), safetensorsElementBytes(entry.type),
                           std::multiplies<>());
}

std::string headerText(const std::vector<SafetensorsEntry>& entries, const std::map<std::string, std::string>& metadata)
{
    nlohmann::json header = nlohmann::json::object();
    if (!metadata.empty()) {
        header["__metadata__"] = metadata;
    }
    std::size_t offset = 0;
    for (const SafetensorsEntry& entry : entries) {
        const std::size_t bytes = byteCount(entry);
        header[entry.name] = {
            {"dtype", toRaw(entry.type)}, {"shape", entry.shape}, {"data_offsets", {offset, offset + bytes}}};
        offset += bytes;
    }
    std::string text = header.dump();
    // Padded so the data that follows starts 8-byte aligned, as readers that map the file expect.
    text.append((8 - text.size() % 8) % 8, ' ');
    return text;
}

} // namespace

void writeSafetensors(const std::filesystem::path& path, const std::vector<SafetensorsEntry>& entries,
                      const std::map<std::string, std::string>& metadata,
                      const std::function<void(const SafetensorsEntry&, std::vector<std::byte>&)>& fill)
{
    std::filesystem::path partial = path;
    partial += ".partial";
    try {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        const std::string header = headerText(entries, metadata);
        const std::uint64_t headerBytes = header.size();
        out.write(reinterpret_cast<const char*>(&headerBytes), sizeof headerBytes);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        std::vector<std::byte> buffer;
        for (const SafetensorsEntry& entry : entries) {
            buffer.clear();
            fill(entry, buffer);
            if (buffer.size() != byteCount(entry)) {
                throw std::logic_error("Tensor '" + entry.name + "' was given the wrong number of bytes");
            }
            out.write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        }
        out.close();
        if (!out) {
            throw std::runtime_error("Could not write " + path.string());
        }
        std::filesystem::rename(partial, path);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

} // namespace Speech
