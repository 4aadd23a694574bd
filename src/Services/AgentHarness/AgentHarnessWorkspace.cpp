#include "Services/AgentHarness/AgentHarnessWorkspace.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace AgentHarnessWorkspace {

namespace {

constexpr mode_t folderMode = 0700;

[[noreturn]] void fail(const QString& path, int code)
{
    throw std::filesystem::filesystem_error("Could not make a working folder for the agent tool",
                                            std::filesystem::path(QFile::encodeName(path).toStdString()),
                                            std::error_code(code, std::generic_category()));
}

class Descriptor {
public:
    explicit Descriptor(int descriptor)
        : descriptor_(descriptor)
    {
    }
    ~Descriptor()
    {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }

private:
    int descriptor_;
};

}

QString parentFolder()
{
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeFolder.isEmpty() && QDir::isAbsolutePath(runtimeFolder)) {
        return QDir(runtimeFolder).filePath(QStringLiteral("TarvikAgentHarness"));
    }
    return QDir(QDir::tempPath()).filePath(QStringLiteral("TarvikAgentHarness-%1").arg(::getuid()));
}

QString makeWorkspace(const QString& parent)
{
    const QByteArray parentPath = QFile::encodeName(parent);
    if (::mkdir(parentPath.constData(), folderMode) != 0 && errno != EEXIST) {
        fail(parent, errno);
    }
    // Everything below goes through this descriptor, so the folder checked is the folder used.
    const Descriptor folder(::open(parentPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) {
        fail(parent, errno);
    }
    struct stat status { };
    if (::fstat(folder.get(), &status) != 0) {
        fail(parent, errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        fail(parent, ENOTDIR);
    }
    if (status.st_uid != ::geteuid()) {
        fail(parent, EACCES);
    }
    if (::fchmod(folder.get(), folderMode) != 0) {
        fail(parent, errno);
    }

    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QByteArray encodedName = QFile::encodeName(name);
    const QString workspace = QDir(parent).filePath(name);
    if (::mkdirat(folder.get(), encodedName.constData(), folderMode) != 0) {
        fail(workspace, errno);
    }
    // The umask may have taken bits away; set exactly what was asked.
    if (::fchmodat(folder.get(), encodedName.constData(), folderMode, 0) != 0) {
        const int code = errno;
        ::unlinkat(folder.get(), encodedName.constData(), AT_REMOVEDIR);
        fail(workspace, code);
    }
    return workspace;
}

void removeWorkspace(const QString& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(folder).toStdString()), ignored);
}

}
