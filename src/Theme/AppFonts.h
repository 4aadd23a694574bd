#pragma once

#include <QString>
#include <functional>

// Registers the shipped font files for this process, once: every .otf, then every .ttf, at the
// top level of the fonts folder. A file that fails is skipped; nothing is unregistered.
class AppFonts {
public:
    // Registers one file and gives the platform's id, negative when it failed.
    using Registrar = std::function<int(const QString& path)>;

    static constexpr const char* bundledFolder = ":/fonts";

    explicit AppFonts(QString folder = QString::fromLatin1(bundledFolder), Registrar registrar = {});

    // The app's one registration, run before the first window.
    static void registerBundledFonts();

    void registerFonts();
    bool hasRegistered() const { return hasRegistered_; }

private:
    QString folder_;
    Registrar registrar_;
    bool hasRegistered_ = false;
};
