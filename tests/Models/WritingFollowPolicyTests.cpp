#include "Constants/BuildConfig.h"
#include "Models/WritingCompanionSettings.h"
#include "Models/WritingFollowPolicy.h"

#include <gtest/gtest.h>

namespace {

WritingFollowPolicy policyExcluding(const QStringList& apps, const QStringList& sites = {})
{
    WritingCompanionSettings settings;
    settings.excludedSites = sites;
    WritingContextSettings context;
    context.excludedBundleIdentifiers = apps;
    return settings.policy(context);
}

}

TEST(WritingFollowPolicy, LeavesPasswordManagersTarvikAndExcludedAppsAlone)
{
    const WritingFollowPolicy policy = policyExcluding({"Signal-Desktop"});
    struct Case {
        std::optional<QString> app;
        bool excluded;
    };
    const std::vector<Case> cases = {
        {std::nullopt, true},
        {"", true},
        {QString::fromLatin1(BuildConfig::appIdentifier), true},
        {"COM.1PASSWORD.1PASSWORD", true},
        {"org.keepassxc.KeePassXC", true}, // desktop-file id, also the Flatpak id
        {"keepassxc", true}, // window class of an AppImage
        {"com.bitwarden.desktop", true},
        {"Bitwarden", true},
        {"org.gnome.seahorse.Application", true},
        {"kwalletmanager5", true},
        {"signal-desktop", true},
        {"org.gnome.TextEditor", false},
        {"no.kelmora.tarvikx", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(policy.excludesApp(c.app), c.excluded) << c.app.value_or("(none)").toStdString();
    }
}

TEST(WritingFollowPolicy, ExcludesASiteAndItsSubdomainsOnly)
{
    const WritingFollowPolicy policy = policyExcluding({}, {"bank.example", "bücher.example"});
    struct Case {
        std::optional<QString> host;
        bool excluded;
    };
    const std::vector<Case> cases = {
        {std::nullopt, false},
        {"", false},
        {"bank.example", true},
        {"BANK.Example", true},
        {"online.bank.example", true},
        {"mybank.example", false},
        {"bank.example.com", false},
        {"bücher.example", true},
        {"xn--bcher-kva.example", true}, // how a page reports the same host
        {"shop.XN--BCHER-KVA.example", true},
        {"xn--bcher-kva.example.org", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(policy.excludesHost(c.host), c.excluded) << c.host.value_or("(none)").toStdString();
    }
}

TEST(WritingFollowPolicy, SiteNormalisesWhatTheUserTyped)
{
    struct Case {
        QString typed;
        std::optional<QString> site;
    };
    const std::vector<Case> cases = {
        {"  https://WwW.Bank.Example/login?next=1  ", "bank.example"},
        {"Mail.Example.COM", "mail.example.com"},
        {"http://user@shop.example:8080/x", "shop.example"},
        {"xn--bcher-kva.example", "bücher.example"},
        {"BÜCHER.example", "bücher.example"},
        {"localhost", std::nullopt},
        {"my_host.example", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"https://", std::nullopt},
        {"exa mple.com", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WritingFollowPolicy::site(c.typed), c.site) << c.typed.toStdString();
        EXPECT_EQ(WritingCompanionSettings::site(c.typed), c.site) << c.typed.toStdString();
    }
}
