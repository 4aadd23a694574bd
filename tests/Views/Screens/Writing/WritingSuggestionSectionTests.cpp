#include "WritingPageFixture.h"

#include "Models/HotkeyOption.h"
#include "Services/Companion/WritingCompanionServicePeer.h"

#include <QSignalSpy>

namespace {

using Timing = WritingCompanionSettings::SuggestionTiming;

// The suggestion card of a page whose companion suggests over a local model.
class WritingSuggestionSectionTest : public WritingPageFixture {
protected:
    void SetUp() override
    {
        WritingPageFixture::SetUp();
        storeConfiguration(localServer());
        WritingCompanionSettings companion;
        companion.suggests = true;
        storeCompanion(companion);
    }

    WritingSuggestionStatus& status() { return *page->suggestionStatus(); }
};

}

TEST_F(WritingSuggestionSectionTest, TheTimingIsStoredAndExplainedAsChosen)
{
    open();
    EXPECT_EQ(page->timing(), "asYouType");
    EXPECT_EQ(page->timingExplanation(),
              "Tarvik suggests when you pause and there is enough to go on, and whenever you ask.");
    page->setTiming(QStringLiteral("onRequest"));
    EXPECT_EQ(model->companion().suggestionTiming, Timing::onRequest);
    EXPECT_EQ(WritingCompanionSettings::load(defaults).suggestionTiming, Timing::onRequest);
    EXPECT_EQ(page->timingExplanation(),
              "Tarvik suggests only when you ask. Until then, nothing you type is sent.");
    page->setTiming(QStringLiteral("sometimes"));
    EXPECT_EQ(model->companion().suggestionTiming, Timing::onRequest);
}

TEST_F(WritingSuggestionSectionTest, ProgressAtTheCursorNeverAsksForConsent)
{
    storeConfiguration(verifiedCloud());
    open();
    ASSERT_EQ(model->companionReadiness(), WritingCompanionSettings::Readiness::needsConsent);
    page->setShowsProgressAtCursor(true);
    EXPECT_FALSE(page->showsConsent());
    EXPECT_TRUE(model->companion().showsProgressAtCursor);
    EXPECT_TRUE(page->showsProgressAtCursor());
}

// The figures cover this week and the three before it against the four before those; a problem
// is told in their place.
TEST_F(WritingSuggestionSectionTest, TheProblemWinsOverTheFiguresWhichNeedRecentSuggestions)
{
    open();
    writing.tallySuggestions(5, InterfaceSurface::chat, 8, 3);
    EXPECT_TRUE(status().figures().isEmpty()) << "nothing shown in the last four weeks";

    QSignalSpy changed(&status(), &WritingSuggestionStatus::changed);
    writing.tallySuggestions(1, InterfaceSurface::chat, 6, 4);
    EXPECT_GE(changed.count(), 1);
    const QStringList figures = status().figures();
    EXPECT_EQ(figures, QStringList {"In the last four weeks you took 4 of 6 suggestions. In the four weeks before, "
                                    "you took 3 of 8."});

    WritingCompanionServicePeer::setProblem(writing.companion, QStringLiteral("The last suggestion failed."));
    EXPECT_EQ(status().problem(), "The last suggestion failed.");
    EXPECT_TRUE(status().figures().isEmpty());
    WritingCompanionServicePeer::setProblem(writing.companion, std::nullopt);
    EXPECT_EQ(status().problem(), "");
    EXPECT_EQ(status().figures(), figures);
}

TEST_F(WritingSuggestionSectionTest, BothDraftSentencesNameTheStoredDictationKey)
{
    open();
    const QStringList before = status().draftExplanations();
    ASSERT_EQ(before.size(), 2);
    EXPECT_EQ(before[0], "Tap Right Alt three times in a text field, or press this shortcut. With text selected, "
                         "Tarvik rewrites the selection. If you move on, the draft waits for you in that field.");
    EXPECT_EQ(before[1], "While suggestions are on, dictation starts a quarter of a second after you hold Right "
                         "Alt, so a quick tap never records.");

    QSignalSpy changed(&status(), &WritingSuggestionStatus::changed);
    writing.defaults.setValue(QString::fromLatin1(HotkeySettings::selectedHotkeyKey), toRaw(HotkeyOption::leftControl));
    EXPECT_EQ(changed.count(), 1);
    for (const QString& sentence : status().draftExplanations()) {
        EXPECT_TRUE(sentence.contains(QStringLiteral(" Left Ctrl"))) << sentence.toStdString();
        EXPECT_FALSE(sentence.contains(QStringLiteral("Right Alt"))) << sentence.toStdString();
    }
}
