#include "Services/Observation/WritingObserver.h"

const QSet<QString>& WritingObserver::browsers()
{
    static const QSet<QString> apps {
        // macOS
        QStringLiteral("com.apple.safari"),
        QStringLiteral("com.apple.safaritechnologypreview"),
        QStringLiteral("com.google.chrome"),
        QStringLiteral("com.google.chrome.canary"),
        QStringLiteral("com.google.chrome.beta"),
        QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("com.microsoft.edgemac.beta"),
        QStringLiteral("org.mozilla.firefox"),
        QStringLiteral("org.mozilla.firefoxdeveloperedition"),
        QStringLiteral("com.brave.browser"),
        QStringLiteral("company.thebrowser.browser"),
        QStringLiteral("com.vivaldi.vivaldi"),
        QStringLiteral("com.operasoftware.opera"),
        QStringLiteral("org.chromium.chromium"),
        QStringLiteral("app.zen-browser.zen"),
        // Firefox and Firefox ESR (the Flatpak is org.mozilla.firefox, above)
        QStringLiteral("firefox"),
        QStringLiteral("firefox-esr"),
        // Chromium (the Flatpak is org.chromium.chromium, above)
        QStringLiteral("chromium"),
        QStringLiteral("chromium-browser"),
        // Google Chrome (the Flatpak is com.google.chrome, above)
        QStringLiteral("google-chrome"),
        QStringLiteral("google-chrome-stable"),
        QStringLiteral("google-chrome-beta"),
        QStringLiteral("google-chrome-unstable"),
        // Brave (the Flatpak is com.brave.browser, above)
        QStringLiteral("brave-browser"),
        // Vivaldi (the Flatpak is com.vivaldi.vivaldi, above)
        QStringLiteral("vivaldi"),
        QStringLiteral("vivaldi-stable"),
        // Microsoft Edge
        QStringLiteral("microsoft-edge"),
        QStringLiteral("microsoft-edge-stable"),
        QStringLiteral("microsoft-edge-beta"),
        QStringLiteral("microsoft-edge-dev"),
        QStringLiteral("com.microsoft.edge"),
        // Opera
        QStringLiteral("opera"),
        QStringLiteral("com.opera.opera"),
        // GNOME Web
        QStringLiteral("org.gnome.epiphany"),
        QStringLiteral("epiphany"),
        // Falkon
        QStringLiteral("org.kde.falkon"),
        QStringLiteral("falkon"),
    };
    return apps;
}

bool WritingObserver::follows(InterfaceSurface surface)
{
    return surface != InterfaceSurface::search && surface != InterfaceSurface::code;
}

bool WritingObserver::tookInsertion(const QString& text, const WritingField& field, qsizetype countBefore,
                                    const std::optional<TextRange>& selectionBefore)
{
    if (!selectionBefore || selectionBefore->location < 0 || selectionBefore->length < 0
        || selectionBefore->end() > countBefore) {
        return false;
    }
    if (field.characterCount() != countBefore - selectionBefore->length + text.size()) {
        return false;
    }
    return text.isEmpty() || field.text(TextRange {selectionBefore->location, text.size()}) == text;
}
