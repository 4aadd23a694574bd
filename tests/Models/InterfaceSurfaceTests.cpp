#include "Models/InterfaceSurface.h"
#include "Models/LearningScope.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(InterfaceSurface, ClassifiesByRoleEditabilityAppFontAndHeight)
{
    struct Case {
        const char* what;
        const char* role; // null for none
        const char* subrole;
        std::optional<bool> isEditable;
        std::optional<double> height;
        bool isMonospaced;
        const char* app;
        InterfaceSurface expected;
    };
    const auto optionalText = [](const char* text) {
        return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
    };
    const char* const none = nullptr;
    const char* const area = "AXTextArea";
    const std::vector<Case> cases = {
        {"search subrole on a text field", "AXTextField", "AXSearchField", true, 20, false, none,
         InterfaceSurface::search},
        {"search role", "AXSearchField", none, true, 20, false, none, InterfaceSurface::search},
        {"text field", "AXTextField", none, true, 20, false, none, InterfaceSurface::singleLine},
        {"combo box", "AXComboBox", none, std::nullopt, std::nullopt, false, none, InterfaceSurface::singleLine},
        {"static text", "AXStaticText", none, true, 20, false, none, InterfaceSurface::general},
        {"no role", none, none, std::nullopt, std::nullopt, false, none, InterfaceSurface::general},
        {"role names are case-sensitive", "axtextarea", none, true, 100, false, none, InterfaceSurface::general},
        {"non-editable area in a writing app", area, none, false, 100, false, "org.gnome.TextEditor",
         InterfaceSurface::terminal},
        {"terminal app in any capitals, proportional font", area, none, true, 600, false, "Org.Gnome.Terminal",
         InterfaceSurface::terminal},
        {"terminal by window class", area, none, std::nullopt, 600, false, "XTerm", InterfaceSurface::terminal},
        {"macOS terminal id", area, none, true, 600, false, "com.apple.Terminal", InterfaceSurface::terminal},
        {"monospaced outside writing apps", area, none, true, 100, true, "code", InterfaceSurface::code},
        {"monospaced without an app", area, none, true, 100, true, none, InterfaceSurface::code},
        {"monospaced in a writing app, short", area, none, true, 100, true, "org.gnome.TextEditor",
         InterfaceSurface::chat},
        {"monospaced in a writing app, tall", area, none, true, 400, true, "libreoffice-writer",
         InterfaceSurface::document},
        {"140 points", area, none, true, 140.0, false, none, InterfaceSurface::chat},
        {"140.5 points", area, none, true, 140.5, false, none, InterfaceSurface::document},
        {"height 0", area, none, true, 0.0, false, none, InterfaceSurface::document},
        {"no height", area, none, true, std::nullopt, false, none, InterfaceSurface::document},
        {"unknown editability counts as editable", area, none, std::nullopt, 80, false, none, InterfaceSurface::chat},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classifyInterfaceSurface(optionalText(c.role), optionalText(c.subrole), c.isEditable, c.height,
                                           c.isMonospaced, optionalText(c.app)),
                  c.expected)
            << c.what;
    }
}

TEST(InterfaceSurface, AppTablesKeepTheirMacIdsAndGainLinuxAppsInLowerCase)
{
    EXPECT_EQ(allInterfaceSurfaces.size(), 8u);
    for (const char* macTerminal : {"com.apple.terminal", "com.mitchellh.ghostty", "net.kovidgoyal.kitty",
                                    "com.github.wez.wezterm", "org.alacritty", "co.zeit.hyper"}) {
        EXPECT_TRUE(terminalApps().contains(macTerminal)) << macTerminal;
    }
    for (const char* linuxTerminal :
         {"org.gnome.console", "org.kde.konsole", "xfce4-terminal", "kitty", "com.gexperts.tilix", "yakuake"}) {
        EXPECT_TRUE(terminalApps().contains(linuxTerminal)) << linuxTerminal;
    }
    EXPECT_TRUE(writingApps().contains("abnerworks.typora"));
    EXPECT_TRUE(writingApps().contains("org.mozilla.thunderbird"));
    for (const auto* table : {&terminalApps(), &writingApps()}) {
        for (const QString& app : *table) {
            EXPECT_EQ(app, app.toLower());
        }
    }
    EXPECT_TRUE((terminalApps() & writingApps()).isEmpty());
}

TEST(InterfaceSurface, RawValuesAndTexts)
{
    for (const InterfaceSurface surface : allInterfaceSurfaces) {
        EXPECT_EQ(fromRaw<InterfaceSurface>(toRaw(surface)), surface);
        EXPECT_EQ(Json::json(surface).get<InterfaceSurface>(), surface);
    }
    EXPECT_EQ(fromRaw<InterfaceSurface>("Chat"), std::nullopt);
    EXPECT_THROW(Json::json("typewriter").get<InterfaceSurface>(), Json::json::exception);
    EXPECT_EQ(singularName(InterfaceSurface::chat), "Chat or message box");
    EXPECT_EQ(displayName(InterfaceSurface::general), "Other text fields");
    EXPECT_EQ(promptDescription(InterfaceSurface::document), "documents and longer notes");
    EXPECT_EQ(systemImage(InterfaceSurface::code), "chevron.left.forwardslash.chevron.right");
}

TEST(LearningScope, NormalisesTheLanguageItIsBuiltWith)
{
    const LearningScope english(InterfaceSurface::chat, " EN\n");
    EXPECT_EQ(english.language, "en");
    EXPECT_EQ(english.id(), "chat.en");
    EXPECT_EQ(LearningScope(InterfaceSurface::chat, "").id(), "chat.auto");
    EXPECT_EQ(LearningScope(InterfaceSurface::document, std::nullopt).id(), "document.auto");
    EXPECT_EQ(english, LearningScope(InterfaceSurface::chat, "en"));
    EXPECT_EQ(qHash(english), qHash(LearningScope(InterfaceSurface::chat, "en")));
    EXPECT_EQ(QSet<LearningScope>({english, LearningScope(InterfaceSurface::chat, "EN")}).size(), 1);

    EXPECT_EQ(LearningScope(InterfaceSurface::chat, "auto").languageDisplayName(), "Any language");
    EXPECT_EQ(LearningScope(InterfaceSurface::chat, "nb").languageDisplayName(), "Norwegian Bokmål");
    EXPECT_EQ(LearningScope(InterfaceSurface::chat, "qqx").languageDisplayName(), "QQX");
}

TEST(LearningScope, JsonNeedsBothKeysAndKeepsTheStoredLanguage)
{
    const LearningScope scope(InterfaceSurface::terminal, "nb");
    EXPECT_EQ(Json::json(scope), Json::json::parse(R"({"surface":"terminal","language":"nb"})"));
    EXPECT_EQ(Json::json(scope).get<LearningScope>(), scope);
    EXPECT_EQ(Json::json::parse(R"({"surface":"chat","language":"EN"})").get<LearningScope>().language, "EN");
    EXPECT_THROW(Json::json::parse(R"({"surface":"chat"})").get<LearningScope>(), Json::json::exception);
    EXPECT_THROW(Json::json::parse(R"({"surface":"Chat","language":"en"})").get<LearningScope>(),
                 Json::json::exception);
}
