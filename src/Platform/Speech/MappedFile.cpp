#include "Platform/Speech/MappedFile.h"

#include "Platform/Speech/SpeechModelError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Speech {

namespace {

[[noreturn]] void throwUnreadable(const std::filesystem::path& path, const std::string& reason)
{
    throw SpeechModelError(SpeechModelError::Case::fileUnreadable,
                           "The speech model file " + path.string() + " could not be read: " + reason + ".");
}

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor)
        : descriptor_(descriptor)
    {
    }
    ~FileDescriptor()
    {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace

MappedFile::MappedFile(const std::filesystem::path& path)
{
    // Non-blocking, so that opening a named pipe by mistake fails below instead of hanging.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        if (errno == ENOENT) {
            throw SpeechModelError(SpeechModelError::Case::fileMissing,
                                   "The speech model file " + path.string() + " does not exist.");
        }
        throwUnreadable(path, std::strerror(errno));
    }
    struct stat status { };
    if (::fstat(file.get(), &status) != 0) {
        throwUnreadable(path, std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        throwUnreadable(path, "it is not a regular file");
    }
    size_ = static_cast<std::size_t>(status.st_size);
    if (size_ == 0) {
        return;
    }
    void* mapping = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file.get(), 0);
    if (mapping == MAP_FAILED) {
        throwUnreadable(path, std::strerror(errno));
    }
    data_ = static_cast<const std::byte*>(mapping);
}

void MappedFile::warmPageCache() const
{
    if (size_ == 0) {
        return;
    }
    bool isPopulated = false;
    // Kernels before 5.14 lack it; on those every page is read once.
#ifdef MADV_POPULATE_READ
    isPopulated = ::madvise(const_cast<std::byte*>(data_), size_, MADV_POPULATE_READ) == 0;
#endif
    if (!isPopulated) {
        const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const volatile std::byte* pages = data_;
        for (std::size_t offset = 0; offset < size_; offset += pageSize) {
            static_cast<void>(pages[offset]);
        }
    }
    releasePages();
}

void MappedFile::releasePages() const
{
    // Nothing is ever written to the read-only mapping, so its pages are the page cache's own:
    // dropping them unmaps them without losing them.
    if (size_ != 0) {
        ::madvise(const_cast<std::byte*>(data_), size_, MADV_DONTNEED);
    }
}

MappedFile::~MappedFile()
{
    unmap();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr))
    , size_(std::exchange(other.size_, 0))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedFile::unmap() noexcept
{
    if (data_ != nullptr) {
        ::munmap(const_cast<std::byte*>(data_), size_);
    }
}

} // namespace Speech
