#include "Theme/AppFonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QResource>

namespace {

// A font stored uncompressed in the executable is handed over where it lies: a copy would keep the
// whole file in the app's own memory for as long as it runs.
int registerInPlace(const QString& path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size()));
    }
    return QFontDatabase::addApplicationFont(path);
}

}

AppFonts::AppFonts(QString folder, Registrar registrar)
    : folder_(std::move(folder))
    , registrar_(registrar ? std::move(registrar) : Registrar(&registerInPlace))
{
}

void AppFonts::registerBundledFonts()
{
    static AppFonts bundled;
    bundled.registerFonts();
}

void AppFonts::registerFonts()
{
    if (hasRegistered_) {
        return;
    }
    // Marked before the work, so a failed run is not repeated.
    hasRegistered_ = true;
    const QDir folder(folder_);
    for (const char* pattern : {"*.otf", "*.ttf"}) {
        const QStringList names = folder.entryList({QString::fromLatin1(pattern)}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            registrar_(folder.filePath(name));
        }
    }
}
