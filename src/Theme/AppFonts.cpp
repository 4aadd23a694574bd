#include "Theme/AppFonts.h"

#include <QDir>
#include <QFontDatabase>

AppFonts::AppFonts(QString folder, Registrar registrar)
    : folder_(std::move(folder))
    , registrar_(registrar ? std::move(registrar) : Registrar(&QFontDatabase::addApplicationFont))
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
