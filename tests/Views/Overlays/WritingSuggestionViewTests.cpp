#include "Views/Overlays/WritingSuggestionView.h"

#include <gtest/gtest.h>

namespace {

using Kind = WritingSuggestions::Kind;
using Key = WritingSuggestionView::Key;
using Parts = WritingSuggestionView::Parts;

const QString twoParagraphs = QStringLiteral("Thanks for the notes. I will send the draft tonight.\n\nBest, Anna");
const QString twoSentences = QStringLiteral("Thanks for the notes. I will send the draft tonight.");
const QString oneSentence = QStringLiteral("Thanks for the notes.  \n");
const QString screenHint = QStringLiteral("Continue after \u201CDear Anna,\u201D");

TEST(WritingSuggestionViewPartsTest, PartButtonsAreOfferedOnlyWhenTakingThePartLeavesMore)
{
    struct Row {
        const char* name;
        QString text;
        Kind kind;
        bool allowsPartialAcceptance;
        bool sentences;
        bool paragraphs;
        bool replaces;
    };
    const Row rows[] = {
        {"draft of two paragraphs", twoParagraphs, Kind::draft, true, true, true, false},
        {"reply of two sentences", twoSentences, Kind::reply, true, true, false, false},
        {"one sentence with trailing blanks", oneSentence, Kind::draft, true, false, false, false},
        {"partial acceptance not allowed", twoParagraphs, Kind::draft, false, false, false, false},
        {"rewrite", twoParagraphs, Kind::rewrite, true, false, false, true},
        {"blank", QStringLiteral("  \n"), Kind::draft, true, false, false, false},
    };
    for (const Row& row : rows) {
        const Parts parts(row.text, row.kind, row.allowsPartialAcceptance, false, std::nullopt);
        EXPECT_EQ(parts.sentences, row.sentences) << row.name;
        EXPECT_EQ(parts.paragraphs, row.paragraphs) << row.name;
        EXPECT_EQ(parts.replaces, row.replaces) << row.name;
    }

    const Parts screen(twoSentences, Kind::draft, false, true, screenHint);
    EXPECT_TRUE(screen.usesCurrentSelection);
    EXPECT_EQ(screen.continuationHint, screenHint);
}

TEST(WritingSuggestionViewPartsTest, SpokenHintNamesTheKeysTheButtonsName)
{
    struct Row {
        const char* name;
        Parts parts;
        QString hint;
    };
    const Row rows[] = {
        {"draft with both parts", Parts(twoParagraphs, Kind::draft, true, false, std::nullopt),
         "Press Tab to accept, Control-Right Arrow for one sentence, Control-Down Arrow for one paragraph, or Escape "
         "to dismiss."},
        {"draft with the sentence part", Parts(twoSentences, Kind::draft, true, false, std::nullopt),
         "Press Tab to accept, Control-Right Arrow for one sentence, or Escape to dismiss."},
        {"rewrite", Parts(twoParagraphs, Kind::rewrite, true, false, std::nullopt),
         "Press Tab to replace the selection, or Escape to dismiss."},
        {"continuation hint is not spoken", Parts(oneSentence, Kind::draft, true, false, screenHint),
         "Press Tab to accept, or Escape to dismiss."},
        {"screen text", Parts(twoSentences, Kind::draft, false, true, screenHint),
         "Continue after \u201CDear Anna,\u201D. Rewriting selected text isn\u2019t supported here. Press Tab to "
         "paste at the current cursor or replace the current selection, or Escape to dismiss."},
        {"screen text without a hint", Parts(twoSentences, Kind::rewrite, false, true, std::nullopt),
         "Rewriting selected text isn\u2019t supported here. Press Tab to paste at the current cursor or replace the "
         "current selection, or Escape to dismiss."},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.parts.spokenHint(), row.hint) << row.name;
    }
}

struct ShownButton {
    QString shortcut;
    QString caption;
    QString label;
    QString toolTip;
    bool operator==(const ShownButton&) const = default;
};

void PrintTo(const ShownButton& button, std::ostream* out)
{
    *out << button.shortcut.toStdString() << " | " << button.caption.toStdString() << " | "
         << button.label.toStdString() << " | " << button.toolTip.toStdString();
}

std::vector<ShownButton> shownButtons(const WritingSuggestionView& view)
{
    std::vector<ShownButton> buttons;
    for (const SuggestionAction& action : view.actions()) {
        buttons.push_back({action.shortcut, action.caption, action.label, action.toolTip()});
    }
    return buttons;
}

TEST(WritingSuggestionViewTest, ButtonsForADraftAReplyARewriteAndScreenText)
{
    const ShownButton sentence {"Ctrl+\u2192", "sentence", "Accept next sentence",
                                "Accept next sentence (Ctrl+\u2192)"};
    const ShownButton paragraph {"Ctrl+\u2193", "paragraph", "Accept next paragraph",
                                 "Accept next paragraph (Ctrl+\u2193)"};
    const ShownButton dismiss {"Esc", "to dismiss", "Dismiss suggestion", "Dismiss suggestion (Esc)"};
    struct Row {
        const char* name;
        QString text;
        Kind kind;
        bool usesCurrentSelection;
        std::vector<ShownButton> buttons;
        QString title;
    };
    const Row rows[] = {
        {"draft",
         twoParagraphs,
         Kind::draft,
         false,
         {{"Tab", "to accept", "Accept draft", "Accept draft (Tab)"}, sentence, paragraph, dismiss},
         "Draft"},
        {"reply",
         oneSentence,
         Kind::reply,
         false,
         {{"Tab", "to accept", "Accept reply", "Accept reply (Tab)"}, dismiss},
         "Reply"},
        {"rewrite",
         twoParagraphs,
         Kind::rewrite,
         false,
         {{"Tab", "to replace", "Replace selection", "Replace selection (Tab)"}, dismiss},
         "Rewrite"},
        {"screen-text rewrite",
         twoParagraphs,
         Kind::rewrite,
         true,
         {{"Tab", "to paste", "Paste at current cursor or selection", "Paste at current cursor or selection (Tab)"},
          dismiss},
         "Rewrite"},
    };
    for (const Row& row : rows) {
        const WritingSuggestionView view(row.text, row.kind,
                                         Parts(row.text, row.kind, true, row.usesCurrentSelection, std::nullopt), {});
        EXPECT_EQ(shownButtons(view), row.buttons) << row.name;
        EXPECT_EQ(view.title(), row.title) << row.name;
    }
}

TEST(WritingSuggestionViewTest, NotesAboveTheTextAndTheTextTrimmedOnlyForShowing)
{
    const QString text = QStringLiteral("\n\n  Thanks for the notes.\n \n");
    const WritingSuggestionView plain(text, Kind::draft, Parts(text, Kind::draft, true, false, screenHint), {});
    EXPECT_EQ(plain.shownText(), QStringLiteral("Thanks for the notes."));
    EXPECT_EQ(plain.continuationHint(), screenHint);
    EXPECT_EQ(plain.screenNote(), QString());

    const WritingSuggestionView screen(text, Kind::draft, Parts(text, Kind::draft, false, true, std::nullopt), {});
    EXPECT_EQ(screen.continuationHint(), QString());
    EXPECT_EQ(screen.screenNote(),
              QStringLiteral("From text on screen. Rewriting selected text isn\u2019t supported "
                             "here. Paste replaces any current selection."));
}

TEST(WritingSuggestionViewTest, EachButtonSendsItsKey)
{
    std::vector<Key> sent;
    WritingSuggestionView view(twoParagraphs, Kind::draft, Parts(twoParagraphs, Kind::draft, true, false, {}),
                               [&sent](const Key& key) { sent.push_back(key); });
    for (int index = -1; index <= 4; ++index) {
        view.perform(index);
    }
    EXPECT_EQ(sent,
              (std::vector<Key> {Key(Key::Case::accept), Key(Key::Case::acceptSentence),
                                 Key(Key::Case::acceptParagraph), Key(Key::Case::dismiss)}));
}

}
