#include "Models/InterfaceSurface.h"

#include <cstddef>

namespace {

struct SurfaceTexts {
    const char* raw;
    const char* singularName;
    const char* displayName;
    const char* promptDescription;
    const char* systemImage;
};

// In the order of the enumeration, so a kind's texts are found by its position.
constexpr std::array<SurfaceTexts, allInterfaceSurfaces.size()> surfaceTexts {{
    {"singleLine", "Single-line field", "Single-line fields", "short single-line fields", "character.cursor.ibeam"},
    {"chat", "Chat or message box", "Chat and message boxes", "chat and message boxes",
     "bubble.left.and.text.bubble.right"},
    {"document", "Document or note", "Documents and notes", "documents and longer notes", "doc.text"},
    {"slide", "Slide", "Slides", "text boxes on presentation slides", "rectangle.on.rectangle"},
    {"search", "Search field", "Search fields", "search fields", "magnifyingglass"},
    {"terminal", "Terminal", "Terminals", "terminals", "terminal"},
    {"code", "Code editor", "Code editors", "code editors", "chevron.left.forwardslash.chevron.right"},
    {"general", "Text field", "Other text fields", "text fields", "text.cursor"},
}};

const SurfaceTexts& textsOf(InterfaceSurface surface)
{
    return surfaceTexts[static_cast<std::size_t>(surface)];
}

// Text areas up to this height are chat and message boxes; taller ones are documents.
constexpr double chatHeightLimit = 140.0;

}

QString toRaw(InterfaceSurface surface)
{
    return QString::fromLatin1(textsOf(surface).raw);
}

template <>
std::optional<InterfaceSurface> fromRaw<InterfaceSurface>(const QString& raw)
{
    return firstWithRaw<InterfaceSurface>(raw, allInterfaceSurfaces);
}

QString singularName(InterfaceSurface surface)
{
    return QString::fromLatin1(textsOf(surface).singularName);
}

QString displayName(InterfaceSurface surface)
{
    return QString::fromLatin1(textsOf(surface).displayName);
}

QString promptDescription(InterfaceSurface surface)
{
    return QString::fromLatin1(textsOf(surface).promptDescription);
}

QString systemImage(InterfaceSurface surface)
{
    return QString::fromLatin1(textsOf(surface).systemImage);
}

const QSet<QString>& terminalApps()
{
    static const QSet<QString> apps {
        // macOS
        QStringLiteral("com.apple.terminal"),
        QStringLiteral("com.googlecode.iterm2"),
        QStringLiteral("dev.warp.warp-stable"),
        QStringLiteral("com.mitchellh.ghostty"),
        QStringLiteral("net.kovidgoyal.kitty"),
        QStringLiteral("org.alacritty"),
        QStringLiteral("com.github.wez.wezterm"),
        QStringLiteral("co.zeit.hyper"),
        // GNOME Terminal and Console
        QStringLiteral("org.gnome.terminal"),
        QStringLiteral("gnome-terminal"),
        QStringLiteral("gnome-terminal-server"),
        QStringLiteral("org.gnome.console"),
        QStringLiteral("kgx"),
        // Konsole
        QStringLiteral("org.kde.konsole"),
        QStringLiteral("konsole"),
        // xterm and uxterm (Debian names their desktop files "debian-…")
        QStringLiteral("xterm"),
        QStringLiteral("debian-xterm"),
        QStringLiteral("uxterm"),
        QStringLiteral("debian-uxterm"),
        // Xfce Terminal
        QStringLiteral("xfce4-terminal"),
        // Tilix
        QStringLiteral("com.gexperts.tilix"),
        QStringLiteral("tilix"),
        // Terminator
        QStringLiteral("terminator"),
        // Alacritty
        QStringLiteral("alacritty"),
        QStringLiteral("org.alacritty.alacritty"),
        // kitty
        QStringLiteral("kitty"),
        // WezTerm
        QStringLiteral("org.wezfurlong.wezterm"),
        QStringLiteral("wezterm"),
        QStringLiteral("wezterm-gui"),
        // Ghostty
        QStringLiteral("ghostty"),
        // st
        QStringLiteral("st"),
        QStringLiteral("st-256color"),
        // urxvt
        QStringLiteral("urxvt"),
        QStringLiteral("rxvt-unicode"),
        // LXTerminal
        QStringLiteral("lxterminal"),
        // MATE Terminal
        QStringLiteral("mate-terminal"),
        // QTerminal
        QStringLiteral("qterminal"),
        // Guake
        QStringLiteral("guake"),
        // Yakuake
        QStringLiteral("org.kde.yakuake"),
        QStringLiteral("yakuake"),
    };
    return apps;
}

const QSet<QString>& writingApps()
{
    static const QSet<QString> apps {
        // macOS
        QStringLiteral("com.microsoft.word"),
        QStringLiteral("com.microsoft.powerpoint"),
        QStringLiteral("com.microsoft.outlook"),
        QStringLiteral("com.microsoft.onenote.mac"),
        QStringLiteral("com.microsoft.teams2"),
        QStringLiteral("com.microsoft.teams"),
        QStringLiteral("com.apple.iwork.pages"),
        QStringLiteral("com.apple.iwork.keynote"),
        QStringLiteral("com.apple.textedit"),
        QStringLiteral("com.apple.mail"),
        QStringLiteral("com.apple.notes"),
        QStringLiteral("com.apple.mobilesms"),
        QStringLiteral("com.apple.freeform"),
        QStringLiteral("pro.writer.mac"),
        QStringLiteral("com.ulyssesapp.mac"),
        QStringLiteral("com.literatureandlatte.scrivener3"),
        QStringLiteral("net.shinyfrog.bear"),
        QStringLiteral("com.agiletortoise.drafts-osx"),
        QStringLiteral("md.obsidian"),
        QStringLiteral("notion.id"),
        QStringLiteral("com.lukilabs.lukiapp"),
        QStringLiteral("abnerworks.typora"),
        QStringLiteral("com.tinyspeck.slackmacgap"),
        QStringLiteral("com.hnc.discord"),
        QStringLiteral("net.whatsapp.whatsapp"),
        QStringLiteral("ru.keepcoder.telegram"),
        QStringLiteral("org.libreoffice.script"),
        QStringLiteral("com.readdle.smartemail-mac"),
        QStringLiteral("com.superhuman.electron"),
        QStringLiteral("com.mimestream.mimestream"),
        // LibreOffice, each module, and its Flatpak and process names
        QStringLiteral("libreoffice-writer"),
        QStringLiteral("libreoffice-calc"),
        QStringLiteral("libreoffice-impress"),
        QStringLiteral("libreoffice-draw"),
        QStringLiteral("libreoffice-math"),
        QStringLiteral("libreoffice-base"),
        QStringLiteral("libreoffice-startcenter"),
        QStringLiteral("org.libreoffice.libreoffice"),
        QStringLiteral("libreoffice"),
        QStringLiteral("soffice"),
        QStringLiteral("soffice.bin"),
        // AbiWord
        QStringLiteral("com.abisource.abiword"),
        QStringLiteral("abiword"),
        // Thunderbird
        QStringLiteral("org.mozilla.thunderbird"),
        QStringLiteral("thunderbird"),
        // Evolution
        QStringLiteral("org.gnome.evolution"),
        QStringLiteral("evolution"),
        // Geary
        QStringLiteral("org.gnome.geary"),
        QStringLiteral("geary"),
        // KMail
        QStringLiteral("org.kde.kmail2"),
        QStringLiteral("kmail"),
        // GNOME Text Editor
        QStringLiteral("org.gnome.texteditor"),
        QStringLiteral("gnome-text-editor"),
        // gedit
        QStringLiteral("org.gnome.gedit"),
        QStringLiteral("gedit"),
        // Mousepad
        QStringLiteral("org.xfce.mousepad"),
        QStringLiteral("mousepad"),
        // Obsidian
        QStringLiteral("md.obsidian.obsidian"),
        QStringLiteral("obsidian"),
        // Typora
        QStringLiteral("io.typora.typora"),
        QStringLiteral("typora"),
        // Slack
        QStringLiteral("com.slack.slack"),
        QStringLiteral("slack"),
        // Discord
        QStringLiteral("com.discordapp.discord"),
        QStringLiteral("discord"),
        // Telegram
        QStringLiteral("org.telegram.desktop"),
        QStringLiteral("telegramdesktop"),
        QStringLiteral("telegram-desktop"),
        // Signal
        QStringLiteral("org.signal.signal"),
        QStringLiteral("signal-desktop"),
        QStringLiteral("signal"),
        // Element
        QStringLiteral("im.riot.riot"),
        QStringLiteral("element-desktop"),
        QStringLiteral("element"),
    };
    return apps;
}

InterfaceSurface classifyInterfaceSurface(const std::optional<QString>& role, const std::optional<QString>& subrole,
                                          std::optional<bool> isEditable, std::optional<double> height,
                                          bool isMonospaced, const std::optional<QString>& bundleIdentifier)
{
    const QString fieldRole = role.value_or(QString());
    if (subrole.value_or(QString()) == QLatin1String("AXSearchField") || fieldRole == QLatin1String("AXSearchField")) {
        return InterfaceSurface::search;
    }
    if (fieldRole == QLatin1String("AXTextField") || fieldRole == QLatin1String("AXComboBox")) {
        return InterfaceSurface::singleLine;
    }
    if (fieldRole != QLatin1String("AXTextArea")) {
        return InterfaceSurface::general;
    }
    // Output a user cannot edit in a text area is a terminal's screen.
    if (isEditable == false) {
        return InterfaceSurface::terminal;
    }
    const QString app = bundleIdentifier.value_or(QString()).toLower();
    if (bundleIdentifier && terminalApps().contains(app)) {
        return InterfaceSurface::terminal;
    }
    if (isMonospaced && !writingApps().contains(app)) {
        return InterfaceSurface::code;
    }
    if (!height || *height <= 0 || *height > chatHeightLimit) {
        return InterfaceSurface::document;
    }
    return InterfaceSurface::chat;
}

void to_json(Json::json& j, InterfaceSurface surface)
{
    rawToJson(j, surface);
}

void from_json(const Json::json& j, InterfaceSurface& surface)
{
    rawFromJson(j, surface);
}
