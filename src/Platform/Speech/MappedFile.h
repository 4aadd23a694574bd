#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

namespace Speech {

// A whole file mapped read-only into memory, so model weights are paged in from disk on use
// instead of being copied. Move-only; the bytes stay at one address for the mapping's life.
class MappedFile {
public:
    // Throws SpeechModelError (fileMissing, fileUnreadable).
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::byte> bytes() const { return {data_, size_}; }

    // Reads the whole file into memory now and maps every page of it, so that the first work on
    // the bytes does not wait for the disk or take a fault for every page.
    void makeResident() const;

private:
    void unmap() noexcept;

    const std::byte* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace Speech
