#include "Services/Companion/NoDraftReason.h"

#include "Services/Companion/WritingSuggestions.h"
#include "Services/Fields/TextCaret.h"
#include "Services/Observation/WritingLook.h"
#include "Services/Observation/WritingObserver.h"
#include "Utilities/TextMetrics.h"

namespace {

using Case = NoDraftReason::Case;

bool carriesPayload(Case kind)
{
    switch (kind) {
    case Case::excludedApp:
    case Case::excludedSite:
    case Case::notForWriting:
    case Case::unsupportedApp:
    case Case::unreadableField:
    case Case::draftFailed: return true;
    default: return false;
    }
}

QString caseName(Case kind)
{
    switch (kind) {
    case Case::excludedApp: return QStringLiteral("excludedApp");
    case Case::excludedSite: return QStringLiteral("excludedSite");
    case Case::notForWriting: return QStringLiteral("notForWriting");
    case Case::unsupportedApp: return QStringLiteral("unsupportedApp");
    case Case::unreadableField: return QStringLiteral("unreadableField");
    case Case::draftFailed: return QStringLiteral("draftFailed");
    case Case::noAccessibility: return QStringLiteral("noAccessibility");
    case Case::passwordManager: return QStringLiteral("passwordManager");
    case Case::unknownSite: return QStringLiteral("unknownSite");
    case Case::protectedField: return QStringLiteral("protectedField");
    case Case::browserField: return QStringLiteral("browserField");
    case Case::noField: return QStringLiteral("noField");
    case Case::selectionTooLong: return QStringLiteral("selectionTooLong");
    case Case::blankSelection: return QStringLiteral("blankSelection");
    case Case::emptySingleLine: return QStringLiteral("emptySingleLine");
    case Case::noModel: return QStringLiteral("noModel");
    case Case::needsSetup: return QStringLiteral("needsSetup");
    case Case::insufficientContext: return QStringLiteral("insufficientContext");
    case Case::nothingToAdd: return QStringLiteral("nothingToAdd");
    case Case::screenReadingOff: return QStringLiteral("screenReadingOff");
    case Case::screenRecordingNeeded: return QStringLiteral("screenRecordingNeeded");
    case Case::screenDraftConsent: return QStringLiteral("screenDraftConsent");
    case Case::screenUnreadable: return QStringLiteral("screenUnreadable");
    case Case::insertionNotSent: return QStringLiteral("insertionNotSent");
    case Case::insertionUnconfirmed: return QStringLiteral("insertionUnconfirmed");
    }
    return {};
}

}

NoDraftReason::NoDraftReason(Case kind)
    : NoDraftReason(kind, QString(), std::nullopt)
{
    Q_ASSERT(!carriesPayload(kind));
}

NoDraftReason::NoDraftReason(Case kind, QString text, std::optional<InterfaceSurface> surface)
    : kind_(kind)
    , text_(std::move(text))
    , surface_(surface)
{
}

NoDraftReason NoDraftReason::excludedApp(const QString& app)
{
    return {Case::excludedApp, app, std::nullopt};
}

NoDraftReason NoDraftReason::excludedSite(const QString& site)
{
    return {Case::excludedSite, site, std::nullopt};
}

NoDraftReason NoDraftReason::notForWriting(InterfaceSurface surface)
{
    return {Case::notForWriting, QString(), surface};
}

NoDraftReason NoDraftReason::unsupportedApp(const QString& app)
{
    return {Case::unsupportedApp, app, std::nullopt};
}

NoDraftReason NoDraftReason::unreadableField(const QString& app)
{
    return {Case::unreadableField, app, std::nullopt};
}

NoDraftReason NoDraftReason::draftFailed(const QString& sentence)
{
    return {Case::draftFailed, sentence, std::nullopt};
}

QString NoDraftReason::title() const
{
    switch (kind_) {
    case Case::excludedApp:
    case Case::excludedSite: return QStringLiteral("Tarvik doesn’t read ") + text_;
    case Case::notForWriting:
        switch (surface_.value_or(InterfaceSurface::general)) {
        case InterfaceSurface::search: return QStringLiteral("Tarvik doesn’t draft in search fields");
        case InterfaceSurface::code: return QStringLiteral("Tarvik doesn’t draft in code editors");
        default: return QStringLiteral("Tarvik doesn’t draft in this kind of field");
        }
    case Case::unsupportedApp: return QStringLiteral("Drafting and rewriting aren’t supported in %1 yet").arg(text_);
    case Case::unreadableField: return QStringLiteral("Tarvik can’t read the text here");
    case Case::draftFailed: return QStringLiteral("The draft could not be written");
    case Case::noAccessibility: return QStringLiteral("Tarvik needs Accessibility to draft");
    case Case::passwordManager: return QStringLiteral("Tarvik never reads password managers");
    case Case::unknownSite: return QStringLiteral("Tarvik can’t tell which website this is");
    case Case::protectedField: return QStringLiteral("Tarvik never reads password fields");
    case Case::browserField: return QStringLiteral("Tarvik doesn’t draft in the browser’s own fields");
    case Case::noField: return QStringLiteral("Click where you want to write, then ask again");
    case Case::selectionTooLong: return QStringLiteral("The selection is too long to rewrite");
    case Case::blankSelection: return QStringLiteral("Select the text you want rewritten");
    case Case::emptySingleLine: return QStringLiteral("Type a few words first, then ask again");
    case Case::noModel: return QStringLiteral("Choose a model for writing first");
    case Case::needsSetup: return QStringLiteral("Finish setting up writing first");
    case Case::insufficientContext: return QStringLiteral("Tarvik needs more context to write a draft");
    case Case::nothingToAdd: return QStringLiteral("The model had nothing to add here");
    case Case::screenReadingOff: return QStringLiteral("This editor needs screen reading for drafts");
    case Case::screenRecordingNeeded: return QStringLiteral("Allow Tarvik to read this window");
    case Case::screenDraftConsent: return QStringLiteral("Allow drafts from text on screen first");
    case Case::screenUnreadable: return QStringLiteral("Tarvik couldn’t read this screen for a draft");
    case Case::insertionNotSent: return QStringLiteral("Tarvik couldn’t insert the draft");
    case Case::insertionUnconfirmed: return QStringLiteral("Tarvik couldn’t confirm the insertion");
    }
    return {};
}

std::optional<QString> NoDraftReason::detail() const
{
    switch (kind_) {
    case Case::excludedApp: return QStringLiteral("You excluded it in Settings, under Privacy.");
    case Case::excludedSite: return QStringLiteral("You excluded it on the Writing page.");
    case Case::draftFailed: return text_;
    case Case::noAccessibility:
        return QStringLiteral("Turn on accessibility for this desktop, then ask for the draft again.");
    case Case::unknownSite:
        return QStringLiteral("While websites are excluded, a page Tarvik can’t check is never read.");
    case Case::browserField: return QStringLiteral("Click into a field on the page instead.");
    case Case::noField: return QStringLiteral("To rewrite text, select it first.");
    case Case::selectionTooLong: return QStringLiteral("Select a shorter passage, then ask again.");
    case Case::noModel: return QStringLiteral("Choose one on the Models page, under Writing.");
    case Case::needsSetup: return QStringLiteral("The Writing page shows what is left to do.");
    case Case::insufficientContext: return QStringLiteral("Write a little about what you want to say, then ask again.");
    case Case::nothingToAdd: return QStringLiteral("Write a little more, then ask again.");
    case Case::screenReadingOff: return QStringLiteral("Turn on Read text on screen in Settings, under Privacy.");
    case Case::screenRecordingNeeded:
        return QStringLiteral("Allow Tarvik under Privacy & Security, Screen & System Audio Recording.");
    case Case::screenDraftConsent:
        return QStringLiteral("Open Settings, Privacy, then choose Allow drafts from text on screen.");
    case Case::screenUnreadable: return QStringLiteral("Keep the editor in front and still, then ask again.");
    case Case::insertionNotSent: return QStringLiteral("Nothing was sent. Return to the field and ask again.");
    case Case::insertionUnconfirmed:
        return QStringLiteral(
            "The draft may already be in the field. Check before pasting again; Tarvik will not retry it.");
    default: return std::nullopt;
    }
}

QString NoDraftReason::systemImage() const
{
    switch (kind_) {
    case Case::excludedApp:
    case Case::excludedSite: return QStringLiteral("eye.slash");
    case Case::notForWriting: return ::systemImage(surface_.value_or(InterfaceSurface::general));
    case Case::unsupportedApp:
    case Case::unreadableField: return QStringLiteral("text.badge.xmark");
    case Case::draftFailed:
    case Case::insertionNotSent:
    case Case::insertionUnconfirmed: return QStringLiteral("exclamationmark.triangle");
    case Case::noAccessibility:
    case Case::passwordManager:
    case Case::protectedField: return QStringLiteral("lock");
    case Case::unknownSite:
    case Case::browserField: return QStringLiteral("globe");
    case Case::noField:
    case Case::selectionTooLong:
    case Case::blankSelection:
    case Case::emptySingleLine:
    case Case::insufficientContext:
    case Case::nothingToAdd: return QStringLiteral("text.cursor");
    case Case::noModel: return QStringLiteral("cpu");
    case Case::needsSetup: return QStringLiteral("checklist");
    case Case::screenReadingOff:
    case Case::screenRecordingNeeded:
    case Case::screenDraftConsent:
    case Case::screenUnreadable: return QStringLiteral("text.viewfinder");
    }
    return {};
}

QString NoDraftReason::logName() const
{
    if (kind_ == Case::notForWriting) {
        return QStringLiteral("notForWriting(%1)").arg(toRaw(surface_.value_or(InterfaceSurface::general)));
    }
    return caseName(kind_);
}

QString NoDraftReason::spoken() const
{
    const std::optional<QString> second = detail();
    return second ? title() + QStringLiteral(". ") + *second : title();
}

bool NoDraftReason::isSettled() const
{
    return kind_ != Case::unsupportedApp && kind_ != Case::unreadableField && kind_ != Case::noField;
}

std::optional<NoDraftReason> NoDraftReason::notReady(WritingCompanionSettings::Readiness readiness)
{
    using Readiness = WritingCompanionSettings::Readiness;
    switch (readiness) {
    case Readiness::ready: return std::nullopt;
    case Readiness::needsModel: return NoDraftReason(Case::noModel);
    case Readiness::needsVerifiedConnection:
    case Readiness::needsConsent: return NoDraftReason(Case::needsSetup);
    }
    return std::nullopt;
}

NoDraftReason NoDraftReason::focus(const std::optional<QString>& role, const QString& appName, bool isBrowser,
                                   bool hasShownText)
{
    const NoDraftReason appReason = hasShownText ? unreadableField(appName) : unsupportedApp(appName);
    if (role && !role->isEmpty()) {
        return textHolders().contains(*role) && !isBrowser ? appReason : NoDraftReason(Case::noField);
    }
    return isBrowser ? NoDraftReason(Case::noField) : appReason;
}

const QSet<QString>& NoDraftReason::textHolders()
{
    static const QSet<QString> roles = [] {
        QSet<QString> holders = TextCaret::containerRoles();
        holders.unite({QStringLiteral("AXWebArea"), QStringLiteral("AXUnknown"), QStringLiteral("AXWindow")});
        return holders;
    }();
    return roles;
}

std::optional<NoDraftReason> NoDraftReason::asking(const WritingLook& look)
{
    // Longer selections are not rewritten: the reply would outgrow the output budget.
    constexpr qsizetype longestRewrite = 6000;
    if (WritingSuggestions::kind(look, true)) {
        return std::nullopt;
    }
    if (!WritingObserver::follows(look.surface)) {
        return notForWriting(look.surface);
    }
    if (look.hasSelection) {
        // A selection whose text could not be read but has a length was too long to read.
        if ((look.selected.isEmpty() && look.length > 0)
            || TextMetrics::graphemeCount(look.selected) > longestRewrite) {
            return NoDraftReason(Case::selectionTooLong);
        }
        return NoDraftReason(Case::blankSelection);
    }
    if (look.isEmpty && look.surface == InterfaceSurface::singleLine) {
        return NoDraftReason(Case::emptySingleLine);
    }
    return std::nullopt;
}
