#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The rules by which field observation, the writing companion, the verified paste and knowledge
// learning leave apps and web sites alone. A plain value; a new one replaces the old one whole.
struct WritingFollowPolicy {
    bool learns = false;
    bool suggests = false;
    QSet<QString> excludedApps; // app identities, in lower case
    QStringList excludedSites; // host names as `site` makes them

    bool isActive() const;

    // True for no identity, for Tarvik itself and for every excluded app in any letter case.
    bool excludesApp(const std::optional<QString>& app) const;
    // True for an excluded site and its subdomains; never for no host. Hosts arriving in their
    // ASCII form ("xn--") are compared in the Unicode form the sites are stored in.
    bool excludesHost(const std::optional<QString>& host) const;

    // The host to store for what the user typed (a host, a domain or an address): lower case, in
    // its Unicode form, without a leading "www."; nothing when it is not a plausible host name.
    static std::optional<QString> site(const QString& text);

    bool operator==(const WritingFollowPolicy&) const = default;
};
