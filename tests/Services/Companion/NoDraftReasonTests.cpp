#include "Services/Companion/NoDraft.h"

#include <gtest/gtest.h>

namespace {

using ReasonCase = NoDraftReason::Case;

TEST(NoDraftReasonTest, EveryReasonHasItsWords)
{
    struct Row {
        NoDraftReason reason;
        QString title;
        std::optional<QString> detail;
        QString symbol;
        QString logName;
        bool isSettled;
    };
    const std::optional<QString> none;
    const std::vector<Row> rows = {
        {NoDraftReason::excludedApp("Mail"), "Tarvik doesn’t read Mail", "You excluded it in Settings, under Privacy.",
         "eye.slash", "excludedApp", true},
        {NoDraftReason::excludedSite("example.com"), "Tarvik doesn’t read example.com",
         "You excluded it on the Writing page.", "eye.slash", "excludedSite", true},
        {NoDraftReason::notForWriting(InterfaceSurface::search), "Tarvik doesn’t draft in search fields", none,
         systemImage(InterfaceSurface::search), "notForWriting(search)", true},
        {NoDraftReason::notForWriting(InterfaceSurface::code), "Tarvik doesn’t draft in code editors", none,
         systemImage(InterfaceSurface::code), "notForWriting(code)", true},
        {NoDraftReason::notForWriting(InterfaceSurface::terminal), "Tarvik doesn’t draft in this kind of field", none,
         systemImage(InterfaceSurface::terminal), "notForWriting(terminal)", true},
        {NoDraftReason::unsupportedApp("Mail"), "Drafting and rewriting aren’t supported in Mail yet", none,
         "text.badge.xmark", "unsupportedApp", false},
        {NoDraftReason::unreadableField("Mail"), "Tarvik can’t read the text here", none, "text.badge.xmark",
         "unreadableField", false},
        {NoDraftReason::draftFailed("The model timed out."), "The draft could not be written", "The model timed out.",
         "exclamationmark.triangle", "draftFailed", true},
        {NoDraftReason(ReasonCase::noAccessibility), "Tarvik needs Accessibility to draft",
         "Turn on accessibility for this desktop, then ask for the draft again.", "lock", "noAccessibility", true},
        {NoDraftReason(ReasonCase::passwordManager), "Tarvik never reads password managers", none, "lock",
         "passwordManager", true},
        {NoDraftReason(ReasonCase::unknownSite), "Tarvik can’t tell which website this is",
         "While websites are excluded, a page Tarvik can’t check is never read.", "globe", "unknownSite", true},
        {NoDraftReason(ReasonCase::protectedField), "Tarvik never reads password fields", none, "lock",
         "protectedField", true},
        {NoDraftReason(ReasonCase::browserField), "Tarvik doesn’t draft in the browser’s own fields",
         "Click into a field on the page instead.", "globe", "browserField", true},
        {NoDraftReason(ReasonCase::noField), "Click where you want to write, then ask again",
         "To rewrite text, select it first.", "text.cursor", "noField", false},
        {NoDraftReason(ReasonCase::selectionTooLong), "The selection is too long to rewrite",
         "Select a shorter passage, then ask again.", "text.cursor", "selectionTooLong", true},
        {NoDraftReason(ReasonCase::blankSelection), "Select the text you want rewritten", none, "text.cursor",
         "blankSelection", true},
        {NoDraftReason(ReasonCase::emptySingleLine), "Type a few words first, then ask again", none, "text.cursor",
         "emptySingleLine", true},
        {NoDraftReason(ReasonCase::noModel), "Choose a model for writing first",
         "Choose one on the Models page, under Writing.", "cpu", "noModel", true},
        {NoDraftReason(ReasonCase::needsSetup), "Finish setting up writing first",
         "The Writing page shows what is left to do.", "checklist", "needsSetup", true},
        {NoDraftReason(ReasonCase::insufficientContext), "Tarvik needs more context to write a draft",
         "Write a little about what you want to say, then ask again.", "text.cursor", "insufficientContext", true},
        {NoDraftReason(ReasonCase::nothingToAdd), "The model had nothing to add here",
         "Write a little more, then ask again.", "text.cursor", "nothingToAdd", true},
        {NoDraftReason(ReasonCase::screenReadingOff), "This editor needs screen reading for drafts",
         "Turn on Read text on screen in Settings, under Privacy.", "text.viewfinder", "screenReadingOff", true},
        {NoDraftReason(ReasonCase::screenRecordingNeeded), "Allow Tarvik to read this window",
         "Allow Tarvik under Privacy & Security, Screen & System Audio Recording.", "text.viewfinder",
         "screenRecordingNeeded", true},
        {NoDraftReason(ReasonCase::screenDraftConsent), "Allow drafts from text on screen first",
         "Open Settings, Privacy, then choose Allow drafts from text on screen.", "text.viewfinder",
         "screenDraftConsent", true},
        {NoDraftReason(ReasonCase::screenUnreadable), "Tarvik couldn’t read this screen for a draft",
         "Keep the editor in front and still, then ask again.", "text.viewfinder", "screenUnreadable", true},
        {NoDraftReason(ReasonCase::insertionNotSent), "Tarvik couldn’t insert the draft",
         "Nothing was sent. Return to the field and ask again.", "exclamationmark.triangle", "insertionNotSent", true},
        {NoDraftReason(ReasonCase::insertionUnconfirmed), "Tarvik couldn’t confirm the insertion",
         "The draft may already be in the field. Check before pasting again; Tarvik will not retry it.",
         "exclamationmark.triangle", "insertionUnconfirmed", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.logName.toStdString());
        EXPECT_EQ(row.reason.title(), row.title);
        EXPECT_EQ(row.reason.detail(), row.detail);
        EXPECT_EQ(row.reason.systemImage(), row.symbol);
        EXPECT_EQ(row.reason.logName(), row.logName);
        EXPECT_EQ(row.reason.isSettled(), row.isSettled);
        EXPECT_EQ(row.reason.spoken(), row.detail ? row.title + ". " + *row.detail : row.title);
    }
}

TEST(NoDraftReasonTest, ReasonsAreEqualByCaseAndPayload)
{
    EXPECT_EQ(NoDraftReason::excludedApp("Mail"), NoDraftReason::excludedApp("Mail"));
    EXPECT_NE(NoDraftReason::excludedApp("Mail"), NoDraftReason::excludedApp("Notes"));
    EXPECT_NE(NoDraftReason::excludedApp("Mail"), NoDraftReason::unsupportedApp("Mail"));
    EXPECT_NE(NoDraftReason::notForWriting(InterfaceSurface::code),
              NoDraftReason::notForWriting(InterfaceSurface::search));
}

TEST(NoDraftReasonTest, NotReadyNamesWhatIsMissing)
{
    using Readiness = WritingCompanionSettings::Readiness;
    EXPECT_EQ(NoDraftReason::notReady(Readiness::ready), std::nullopt);
    EXPECT_EQ(NoDraftReason::notReady(Readiness::needsModel), NoDraftReason(ReasonCase::noModel));
    EXPECT_EQ(NoDraftReason::notReady(Readiness::needsVerifiedConnection), NoDraftReason(ReasonCase::needsSetup));
    EXPECT_EQ(NoDraftReason::notReady(Readiness::needsConsent), NoDraftReason(ReasonCase::needsSetup));
}

TEST(NoDraftReasonTest, FocusBlamesTheAppOnlyWhereNoFieldCouldBeClicked)
{
    struct Row {
        const char* name;
        std::optional<QString> role;
        bool isBrowser;
        bool hasShownText;
        NoDraftReason reason;
    };
    const NoDraftReason noField(ReasonCase::noField);
    const std::vector<Row> rows = {
        {"static text", "AXStaticText", false, false, noField},
        {"web area in a browser", "AXWebArea", true, false, noField},
        {"web area outside a browser", "AXWebArea", false, false, NoDraftReason::unsupportedApp("Mail")},
        {"group of an app that showed text", "AXGroup", false, true, NoDraftReason::unreadableField("Mail")},
        {"window", "AXWindow", false, false, NoDraftReason::unsupportedApp("Mail")},
        {"no role outside a browser", std::nullopt, false, false, NoDraftReason::unsupportedApp("Mail")},
        {"empty role outside a browser", "", false, true, NoDraftReason::unreadableField("Mail")},
        {"no role in a browser", std::nullopt, true, false, noField},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(NoDraftReason::focus(row.role, "Mail", row.isBrowser, row.hasShownText), row.reason) << row.name;
    }
}

TEST(NoDraftTest, AnchorsTheNoticeBesideTheCaretTheFieldOrThePointer)
{
    struct Row {
        const char* name;
        std::optional<QRectF> area;
        std::optional<QRectF> caret;
        QPointF pointer;
        QRectF anchor;
    };
    const QPointF outside(900, 900);
    const std::vector<Row> rows = {
        {"caret wins", QRectF(10, 10, 300, 100), QRectF(50, 60, 2, 16), outside, QRectF(50, 60, 2, 16)},
        {"160 pt is small", QRectF(10, 10, 300, 160), std::nullopt, outside, QRectF(14, 150, 1, 20)},
        {"low field keeps its height", QRectF(10, 10, 300, 12), std::nullopt, outside, QRectF(14, 10, 1, 12)},
        {"161 pt, pointer outside", QRectF(10, 10, 300, 161), std::nullopt, outside, QRectF(26, 26, 1, 18)},
        {"161 pt, pointer inside", QRectF(10, 10, 300, 161), std::nullopt, QPointF(100, 100), QRectF(100, 91, 1, 18)},
        {"zero width", QRectF(10, 10, 0, 100), std::nullopt, QPointF(40, 50), QRectF(40, 41, 1, 18)},
        {"nothing known", std::nullopt, std::nullopt, QPointF(40, 50), QRectF(40, 41, 1, 18)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ((NoDraft {NoDraftReason(ReasonCase::noField), row.area, row.caret}.anchor(row.pointer)), row.anchor)
            << row.name;
    }
}

TEST(NoDraftTest, AnAbsentAreaDiffersFromAPresentOne)
{
    const NoDraftReason reason(ReasonCase::noField);
    EXPECT_EQ((NoDraft {reason, std::nullopt, std::nullopt}), (NoDraft {reason, std::nullopt, std::nullopt}));
    EXPECT_NE((NoDraft {reason, QRectF(0, 0, 10, 10), std::nullopt}), (NoDraft {reason, std::nullopt, std::nullopt}));
}

}
