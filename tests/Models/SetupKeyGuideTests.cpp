#include "Models/SetupKeyGuide.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

using Mode = SetupChoices::WritingMode;

SetupKeyGuide guide(HotkeyOption key, bool holds, Mode mode, QStringList languages,
                    std::optional<QString> shortcut = std::nullopt)
{
    return SetupKeyGuide {key, holds, mode, std::move(languages), std::move(shortcut)};
}

QStringList lineIds(const SetupKeyGuide& keyGuide)
{
    QStringList ids;
    for (const auto& section : keyGuide.sections()) {
        for (const auto& line : section.lines) {
            ids.append(section.id() + QStringLiteral(": ") + line.id());
        }
    }
    return ids;
}

}

TEST(SetupKeyGuideTest, LinesAndSummariesFollowModeWritingModeAndLanguages)
{
    const QString keySection = QStringLiteral("The dictation key: ");
    const QString draftSection = QStringLiteral("While a draft is showing: ");
    const QStringList draftLines {draftSection + "Tab|", draftSection + QStringLiteral("Ctrl+\u2192|"),
                                  draftSection + QStringLiteral("Ctrl+\u2193|"), draftSection + "Esc|"};
    struct Case {
        const char* name;
        SetupKeyGuide guide;
        QStringList ids;
        QString summary;
    };
    const std::vector<Case> cases {
        {"hold, dictation only, auto and one language",
         guide(HotkeyOption::rightOption, true, Mode::dictationOnly, {"auto", "no"}),
         {keySection + "Right Alt|Hold"},
         "Hold Right Alt to dictate."},
        {"toggle with fn, dictation only",
         guide(HotkeyOption::fn, false, Mode::dictationOnly, {"en", "de"}),
         {keySection + "Fn|Press"},
         "Press Fn to start and stop dictation."},
        {"hold, drafts, two languages", guide(HotkeyOption::rightOption, true, Mode::draftsWhenAsked, {"en", "de"}),
         QStringList {keySection + "Right Alt|Hold", keySection + "Right Alt|Tap twice",
                      keySection + "Right Alt|Tap three times"}
             + draftLines,
         "Hold Right Alt to dictate, tap it three times for a draft, and tap it twice to switch language."},
        {"toggle never switches language",
         guide(HotkeyOption::leftControl, false, Mode::suggestionsAsYouType, {"en", "de", "fr"}),
         QStringList {keySection + "Left Ctrl|Press", keySection + "Left Ctrl|Tap three times",
                      keySection + "|Pause while typing"}
             + draftLines,
         "Press Left Ctrl to start and stop dictation and tap it three times for a draft."},
        {"hold, dictation only, two languages",
         guide(HotkeyOption::rightOption, true, Mode::dictationOnly, {"en", "de"}),
         {keySection + "Right Alt|Hold", keySection + "Right Alt|Tap twice"},
         "Hold Right Alt to dictate and tap it twice to switch language."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineIds(c.guide), c.ids) << c.name;
        EXPECT_EQ(c.guide.summary(), c.summary) << c.name;
    }
}

TEST(SetupKeyGuideTest, DetailsNameTheLanguagesAndTheDraftShortcut)
{
    const auto detailOf = [](const SetupKeyGuide& keyGuide, const QString& gesture) {
        const auto sections = keyGuide.sections();
        for (const auto& line : sections.front().lines) {
            if (line.gesture == gesture) {
                return line.detail;
            }
        }
        return QStringLiteral("no such line");
    };
    EXPECT_EQ(detailOf(guide(HotkeyOption::rightOption, true, Mode::dictationOnly, {"en", "auto", "de"}), "Tap twice"),
              "Switches between English and German. Tarvik shows the new language for a moment.");
    EXPECT_EQ(detailOf(guide(HotkeyOption::rightOption, true, Mode::dictationOnly, {"fr", "en", "de"}), "Tap twice"),
              "Moves to the next language, in this order: French, English, German. Tarvik shows the new language for "
              "a moment.");
    EXPECT_EQ(detailOf(guide(HotkeyOption::rightOption, true, Mode::draftsWhenAsked, {"en"}), "Tap three times"),
              "In a text field, drafts the reply, or the rest of what you started. With text selected, it rewrites "
              "the selection.");
    EXPECT_EQ(detailOf(guide(HotkeyOption::rightOption, true, Mode::draftsWhenAsked, {"en"}, "Ctrl+Alt+Tab"),
                       "Tap three times"),
              "In a text field, drafts the reply, or the rest of what you started. With text selected, it rewrites "
              "the selection. Pressing Ctrl+Alt+Tab does the same.");
    EXPECT_EQ(detailOf(guide(HotkeyOption::rightOption, false, Mode::draftsWhenAsked, {"en"}), "Press"),
              "Starts dictation a moment after you press, once it is clear you are not tapping three times. Press it "
              "again to finish, and the text goes where your cursor is.");
}

TEST(SetupKeyGuideTest, CurrentReadsTheStoredKeySettings)
{
    TemporaryFolder folder;
    DefaultsStore defaults(folder.filePath("defaults.json"));
    WritingCompanionSettings companion;
    const SetupKeyGuide fresh = SetupKeyGuide::current(companion, defaults);
    EXPECT_EQ(fresh,
              guide(HotkeyOption::rightOption, true, Mode::dictationOnly, {"auto"},
                    SetupKeyGuide::printedShortcut("Ctrl+Alt+Tab")));

    defaults.setValue("selectedHotkey", "noSuchKey");
    defaults.setValue("recordingMode", 1);
    defaults.setValue("transcriptionLanguage", "de");
    defaults.setValue("writingDraftShortcut", "");
    companion.suggests = true;
    companion.suggestionTiming = WritingCompanionSettings::SuggestionTiming::onRequest;
    EXPECT_EQ(SetupKeyGuide::current(companion, defaults),
              guide(HotkeyOption::rightOption, false, Mode::draftsWhenAsked, {"de"}));

    defaults.setValue("selectedHotkey", "leftControl");
    defaults.setValue("selectedTranscriptionLanguages", "en, nn");
    defaults.setValue("writingDraftShortcut", "Ctrl+Shift+D");
    const SetupKeyGuide stored = SetupKeyGuide::current(companion, defaults);
    EXPECT_EQ(stored.key, HotkeyOption::leftControl);
    EXPECT_EQ(stored.languages, (QStringList {"en", "nn"}));
    EXPECT_EQ(stored.draftShortcut, SetupKeyGuide::printedShortcut("Ctrl+Shift+D"));
}
