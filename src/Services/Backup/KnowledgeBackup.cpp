#include "Services/Backup/KnowledgeBackup.h"

#include "Utilities/TextMetrics.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace KnowledgeBackup {

namespace {

constexpr qsizetype maximumLength = 400;

QString emptyMessage()
{
    return QStringLiteral("Enter the address of a Git repository.");
}

QString malformedMessage()
{
    return QStringLiteral("That doesn\u2019t look like a repository address.");
}

QString credentialsMessage()
{
    return QStringLiteral(
        "Leave the password or token out of the address. Git will use your SSH key or the credentials saved for it.");
}

QString unencryptedMessage()
{
    return QStringLiteral("Use an HTTPS or SSH address, so your notes are encrypted on the way.");
}

QString shortFormMessage()
{
    return QStringLiteral("Use an HTTPS or SSH address, such as %1.").arg(QString::fromLatin1(exampleAddress));
}

// Every white-space and line-break character is a single UTF-16 unit that begins a character of
// its own, so looking at each unit is enough.
bool hasWhiteSpace(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar unit) { return unit.isSpace(); });
}

// Git reads "<scheme>::<address>" as a request to run the helper program of that name.
bool isTransportHelperAddress(const QString& address)
{
    static const QRegularExpression helper(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*::"));
    return helper.match(address).hasMatch();
}

// Git takes the brackets away from "[user@host]:path" and "user@[host]:path", so a name inside
// them reaches ssh as it stands.
QString unbracketed(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
        return text.mid(1, text.size() - 2);
    }
    return text;
}

// The ":" before the path, if any. Git matches the brackets of "[user@host]" or "user@[host]"
// first, so a ":" inside them belongs to the host.
qsizetype shortFormColon(const QString& address)
{
    const qsizetype bracketedHost = address.indexOf(QLatin1String("@["));
    const qsizetype hostStart = bracketedHost < 0 ? 0 : bracketedHost + 1;
    qsizetype hostEnd = 0;
    if (address.mid(hostStart).startsWith(QLatin1Char('['))) {
        hostEnd = std::max(address.indexOf(QLatin1Char(']'), hostStart + 1), qsizetype(0));
    }
    return address.indexOf(QLatin1Char(':'), hostEnd);
}

// The text before that ":", as ssh is given it.
QString shortFormDestination(const QString& address)
{
    return unbracketed(address.left(shortFormColon(address)));
}

// The last non-empty "@"-separated piece of the destination, if any.
std::optional<QString> shortFormHost(const QString& address)
{
    if (shortFormColon(address) < 0) {
        return std::nullopt;
    }
    const QStringList pieces = shortFormDestination(address).split(QLatin1Char('@'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        return std::nullopt;
    }
    return unbracketed(pieces.last());
}

std::optional<QString> urlProblem(const QString& address, bool isHTTPS)
{
    const QUrl url(address, QUrl::StrictMode);
    // A host or user name beginning with "-" would reach ssh as an option.
    if (!url.isValid() || url.host().isEmpty() || url.host().startsWith(QLatin1Char('-'))
        || url.userName().startsWith(QLatin1Char('-')) || TextMetrics::graphemeCount(url.path()) < 2) {
        return malformedMessage();
    }
    // A ":" after the user name is a password, even with nothing after it.
    const bool hasPassword = url.userInfo(QUrl::FullyEncoded).contains(QLatin1Char(':'));
    if (hasPassword || (isHTTPS && !url.userName().isEmpty())) {
        return credentialsMessage();
    }
    return std::nullopt;
}

std::optional<QString> shortFormProblem(const QString& address)
{
    const qsizetype colon = shortFormColon(address);
    if (colon < 0 || address.contains(QLatin1String("://")) || isTransportHelperAddress(address)) {
        return shortFormMessage();
    }
    // A user or host beginning with "-" would reach ssh as an option.
    const std::optional<QString> hostName = shortFormHost(address);
    const bool acceptable = hostName && !hostName->contains(QLatin1Char('/')) && !hostName->startsWith(QLatin1Char('-'))
        && !shortFormDestination(address).startsWith(QLatin1Char('-')) && colon + 1 < address.size();
    return acceptable ? std::nullopt : std::optional(shortFormMessage());
}

QString counted(qsizetype count, const char* singular, const char* plural)
{
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? singular : plural));
}

}

std::optional<QString> problem(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        return emptyMessage();
    }
    if (hasWhiteSpace(trimmed) || trimmed.startsWith(QLatin1Char('-'))
        || TextMetrics::graphemeCount(trimmed) > maximumLength) {
        return malformedMessage();
    }
    const QString lowered = trimmed.toLower();
    if (lowered.startsWith(QLatin1String("https://"))) {
        return urlProblem(trimmed, true);
    }
    if (lowered.startsWith(QLatin1String("ssh://"))) {
        return urlProblem(trimmed, false);
    }
    if (lowered.startsWith(QLatin1String("http://"))) {
        return unencryptedMessage();
    }
    return shortFormProblem(trimmed);
}

QString host(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (address.contains(QLatin1String("://")) && url.isValid() && !url.host().isEmpty()) {
        return url.host();
    }
    if (address.contains(QLatin1Char(':'))) {
        if (const std::optional<QString> found = shortFormHost(address)) {
            return *found;
        }
    }
    return address;
}

QString summary(const Contents& contents)
{
    return QStringList {
        counted(qsizetype(contents.notes.entries.size()), "note", "notes"),
        counted(qsizetype(contents.learning.guides.size()), "style guide", "style guides"),
        counted(qsizetype(contents.learning.items.size()), "correction", "corrections"),
        counted(qsizetype(contents.dictionary.size()), "dictionary rule", "dictionary rules"),
    }
        .join(QStringLiteral(", "));
}

}
