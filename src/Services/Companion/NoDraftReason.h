#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/WritingCompanionSettings.h"

#include <QSet>
#include <QString>
#include <optional>

struct WritingLook;

// Why no draft can be made, with the words and symbol the notice shows and the name the log
// uses. A plain value, made on the observer's queue or the main thread and passed by value.
class NoDraftReason {
public:
    enum class Case {
        excludedApp,
        excludedSite,
        notForWriting,
        unsupportedApp,
        unreadableField,
        draftFailed,
        noAccessibility,
        passwordManager,
        unknownSite,
        protectedField,
        browserField,
        noField,
        selectionTooLong,
        blankSelection,
        emptySingleLine,
        noModel,
        needsSetup,
        insufficientContext,
        nothingToAdd,
        screenReadingOff,
        screenRecordingNeeded,
        screenDraftConsent,
        screenUnreadable,
        insertionNotSent,
        insertionUnconfirmed,
    };

    // A case without a payload; the cases with one are made by the functions below.
    explicit NoDraftReason(Case kind);
    static NoDraftReason excludedApp(const QString& app);
    static NoDraftReason excludedSite(const QString& site);
    static NoDraftReason notForWriting(InterfaceSurface surface);
    static NoDraftReason unsupportedApp(const QString& app);
    static NoDraftReason unreadableField(const QString& app);
    // The sentence is a complete one, shown as the detail.
    static NoDraftReason draftFailed(const QString& sentence);

    Case kind() const { return kind_; }
    // The app, site or failure sentence; empty for the cases without one.
    const QString& text() const { return text_; }
    std::optional<InterfaceSurface> surface() const { return surface_; }

    QString title() const;
    std::optional<QString> detail() const;
    QString systemImage() const;
    QString logName() const;
    // For screen readers: the title, then ". " and the detail when there is one.
    QString spoken() const;
    // False for the reasons that may still clear up while a draft is waited for: the app's text
    // or a field may appear a moment later.
    bool isSettled() const;

    // Why no draft can be asked for at all; none when the companion is ready.
    static std::optional<NoDraftReason> notReady(WritingCompanionSettings::Readiness readiness);
    // Why an asked draft has no kind at a reading; none when it has one, or for a reason the
    // notice does not name (the caller beeps then).
    static std::optional<NoDraftReason> asking(const WritingLook& look);
    // The reason for a focus that offers no readable field: blamed on the app when the focus is
    // on something that holds text (outside a browser) or has no role, else on where the user
    // clicked. The role is the field layer's role name.
    static NoDraftReason focus(const std::optional<QString>& role, const QString& appName, bool isBrowser,
                               bool hasShownText);
    // The roles of things that hold text without being a field.
    static const QSet<QString>& textHolders();

    bool operator==(const NoDraftReason&) const = default;

private:
    NoDraftReason(Case kind, QString text, std::optional<InterfaceSurface> surface);

    Case kind_;
    QString text_;
    std::optional<InterfaceSurface> surface_;
};
