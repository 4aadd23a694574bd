#pragma once

#include <QByteArray>
#include <QString>
#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

// Writes a .tar.xz in memory from a list of entries, for tests of release archives, hostile ones
// included.
class ReleaseArchive {
public:
    ReleaseArchive& file(const QString& name, const QByteArray& contents, int mode = 0644)
    {
        entries_.push_back({name, AE_IFREG, mode, contents, {}, false});
        return *this;
    }
    ReleaseArchive& folder(const QString& name)
    {
        entries_.push_back({name, AE_IFDIR, 0755, {}, {}, false});
        return *this;
    }
    ReleaseArchive& symlink(const QString& name, const QString& target)
    {
        entries_.push_back({name, AE_IFLNK, 0777, {}, target, false});
        return *this;
    }
    ReleaseArchive& hardlink(const QString& name, const QString& target)
    {
        entries_.push_back({name, AE_IFREG, 0644, {}, target, true});
        return *this;
    }
    ReleaseArchive& fifo(const QString& name)
    {
        entries_.push_back({name, AE_IFIFO, 0644, {}, {}, false});
        return *this;
    }

    // A release of one folder: the executable with the given contents and the install file.
    static ReleaseArchive release(const QString& folderName, const QByteArray& executable,
                                  const QByteArray& installFile = R"({"id":"no.kelmora.tarvik","version":"99.1"})")
    {
        ReleaseArchive archive;
        archive.folder(folderName).folder(folderName + "/bin").file(folderName + "/bin/tarvik", executable, 0755);
        archive.file(folderName + "/tarvik-install.json", installFile);
        return archive;
    }

    QByteArray bytes() const
    {
        std::vector<char> buffer(4 * 1024 * 1024);
        size_t used = 0;
        std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), &archive_write_free);
        archive_write_set_format_pax_restricted(writer.get());
        archive_write_add_filter_xz(writer.get());
        if (archive_write_open_memory(writer.get(), buffer.data(), buffer.size(), &used) != ARCHIVE_OK) {
            throw std::runtime_error("cannot write the archive");
        }
        for (const Entry& entry : entries_) {
            std::unique_ptr<archive_entry, decltype(&archive_entry_free)> header(archive_entry_new(),
                                                                                 &archive_entry_free);
            archive_entry_set_pathname(header.get(), entry.name.toUtf8().constData());
            archive_entry_set_filetype(header.get(), entry.type);
            archive_entry_set_perm(header.get(), entry.mode);
            if (entry.hardlink) {
                archive_entry_set_hardlink(header.get(), entry.target.toUtf8().constData());
            } else if (entry.type == AE_IFLNK) {
                archive_entry_set_symlink(header.get(), entry.target.toUtf8().constData());
            }
            archive_entry_set_size(header.get(), entry.contents.size());
            archive_write_header(writer.get(), header.get());
            archive_write_data(writer.get(), entry.contents.constData(), static_cast<size_t>(entry.contents.size()));
        }
        archive_write_close(writer.get());
        return QByteArray(buffer.data(), static_cast<qsizetype>(used));
    }

private:
    struct Entry {
        QString name;
        unsigned int type;
        int mode;
        QByteArray contents;
        QString target;
        bool hardlink;
    };
    std::vector<Entry> entries_;
};
