#include "Services/AppMoverFileOperations.h"

#include "Services/FolderExchange.h"

#include <QFile>
#include <filesystem>

namespace {

std::filesystem::path nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

}

AppMoverFileOperations AppMoverFileOperations::system()
{
    return {
        [](const QString& folder) {
            std::error_code error;
            std::filesystem::create_directories(nativePath(folder), error);
            return error.value();
        },
        [](const QString& source, const QString& destination) {
            std::error_code error;
            std::filesystem::copy(
                nativePath(source), nativePath(destination),
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, error);
            return error.value();
        },
        &FolderExchange::exchangeReportingCode,
        [](const QString& from, const QString& to) {
            std::error_code error;
            std::filesystem::rename(nativePath(from), nativePath(to), error);
            return error.value();
        },
        [](const QString& path) {
            std::error_code ignored;
            std::filesystem::remove_all(nativePath(path), ignored);
        },
    };
}
