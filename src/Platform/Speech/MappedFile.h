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

    // Reads the whole file into the system's page cache now, so that the first work on the bytes
    // waits for no disk, and then lets go of this mapping's pages (see releasePages).
    void warmPageCache() const;
    // Lets go of the pages that work on the bytes mapped, so an idle process does not hold the
    // file. They stay in the page cache while the system has memory to spare, and the next work
    // maps them again from there without reading the disk.
    void releasePages() const;

private:
    void unmap() noexcept;

    const std::byte* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace Speech
