#include "Services/UpdateArchive.h"

#include "Services/UpdateError.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <archive.h>
#include <archive_entry.h>
#include <functional>
#include <memory>

namespace {

struct FreeReader {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<archive, FreeReader>;

constexpr size_t blockSize = 64 * 1024;

Reader openArchive(const QString& path)
{
    Reader reader(archive_read_new());
    archive_read_support_filter_xz(reader.get());
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), blockSize) != ARCHIVE_OK) {
        return nullptr;
    }
    return reader;
}

// Whether a relative path stays inside its root, or below its first `floor` components, once
// "." and ".." are applied in order.
bool staysInside(const QStringList& components, int floor = 0)
{
    int depth = 0;
    for (const QString& component : components) {
        if (component == QLatin1String("..")) {
            if (--depth < floor) {
                return false;
            }
        } else if (!component.isEmpty() && component != QLatin1String(".")) {
            ++depth;
        }
    }
    return true;
}

// Whether ".." comes only before the first name, so that the target climbs out of the link's own
// folder and then only descends. A ".." after a name would climb back from wherever that name
// leads, and when the name is a link (even one unpacked later) its spelling says nothing of that.
bool climbsBeforeDescending(const QStringList& steps)
{
    bool descended = false;
    for (const QString& step : steps) {
        if (step == QLatin1String("..")) {
            if (descended) {
                return false;
            }
        } else if (!step.isEmpty() && step != QLatin1String(".")) {
            descended = true;
        }
    }
    return true;
}

QString entryName(archive_entry* entry)
{
    const char* name = archive_entry_pathname_utf8(entry);
    return QString::fromUtf8(name ? name : archive_entry_pathname(entry));
}

// Accepts regular files, folders and links that stay inside, one entry after another. An entry
// may not pass through a link named earlier: a chain of links that each stay inside on paper
// could still lead out.
class EntryCheck {
public:
    bool accepts(archive_entry* entry)
    {
        const QString name = entryName(entry);
        const QStringList components = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (components.isEmpty() || name.startsWith(QLatin1Char('/')) || components.contains(QStringLiteral(".."))
            || archive_entry_hardlink(entry) != nullptr) {
            return false;
        }
        for (qsizetype length = 1; length < components.size(); ++length) {
            if (links_.contains(components.mid(0, length).join(QLatin1Char('/')))) {
                return false;
            }
        }
        switch (archive_entry_filetype(entry)) {
        case AE_IFREG:
        case AE_IFDIR: return true;
        case AE_IFLNK: {
            const QString target = QString::fromUtf8(archive_entry_symlink(entry));
            if (target.isEmpty() || target.startsWith(QLatin1Char('/'))) {
                return false;
            }
            links_.insert(components.join(QLatin1Char('/')));
            // The target is read from the link's own folder, a real one: its name passes through no link.
            // A link inside the top folder stays inside that folder, which becomes the app, since
            // the folder the archive was unpacked into is the install's parent after the exchange.
            const QStringList steps = target.split(QLatin1Char('/'));
            const int floor = components.size() > 1 ? 1 : 0;
            return climbsBeforeDescending(steps)
                && staysInside(components.mid(0, components.size() - 1) + steps, floor);
        }
        default: return false;
        }
    }

private:
    QSet<QString> links_;
};

// Runs through every entry; false when the archive cannot be read or an entry is refused.
bool forEachEntry(archive* reader, const std::function<bool(archive_entry*)>& handle)
{
    archive_entry* entry = nullptr;
    EntryCheck check;
    while (true) {
        const int status = archive_read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF) {
            return true;
        }
        if (status != ARCHIVE_OK || !check.accepts(entry) || !handle(entry)) {
            return false;
        }
    }
}

bool copyData(archive* reader, archive* writer)
{
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    while (true) {
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF) {
            return true;
        }
        if (status != ARCHIVE_OK || archive_write_data_block(writer, block, size, offset) != ARCHIVE_OK) {
            return false;
        }
    }
}

}

void UpdateArchive::verifyListing(const QString& archivePath)
{
    const Reader reader = openArchive(archivePath);
    const bool readable = reader && forEachEntry(reader.get(), [&reader](archive_entry*) {
                              return archive_read_data_skip(reader.get()) == ARCHIVE_OK;
                          });
    if (!readable) {
        throw UpdateError(UpdateError::Case::verificationFailed);
    }
}

void UpdateArchive::unpack(const QString& archivePath, const QString& folder)
{
    const Reader reader = openArchive(archivePath);
    const std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_disk_new(), &archive_write_free);
    // Owners are never restored. Names are made absolute under the folder here, so of the
    // library's own guards only the one against ".." still applies; the entry check does the rest.
    archive_write_disk_set_options(writer.get(),
                                   ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    const QDir root(folder);
    const bool unpacked =
        reader && forEachEntry(reader.get(), [&](archive_entry* entry) {
            archive_entry_set_pathname(entry, QFile::encodeName(root.filePath(entryName(entry))).constData());
            archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
            return archive_write_header(writer.get(), entry) == ARCHIVE_OK
                && (archive_entry_size(entry) <= 0 || copyData(reader.get(), writer.get()))
                && archive_write_finish_entry(writer.get()) == ARCHIVE_OK;
        });
    if (!unpacked || archive_write_close(writer.get()) != ARCHIVE_OK) {
        throw UpdateError(UpdateError::Case::mountFailed);
    }
}
