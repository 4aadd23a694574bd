#include "Views/Screens/History/HistoryPageFixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class HistoryViewModelTest : public testing::Test, protected HistoryPageServices {
protected:
    static QString raw(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

    std::unique_ptr<HistoryViewModel> viewModel = makeViewModel();
};

}

TEST_F(HistoryViewModelTest, TheCountLineAndTheEmptyPageFollowTheHistory)
{
    EXPECT_FALSE(viewModel->hasItems());
    QSignalSpy changes(viewModel.get(), &HistoryViewModel::itemsChanged);
    add(QStringLiteral("First one."));
    EXPECT_TRUE(viewModel->hasItems());
    EXPECT_EQ(viewModel->countLine(), QStringLiteral("1 dictation"));
    add(QStringLiteral("Second one."));
    EXPECT_EQ(viewModel->countLine(), QStringLiteral("2 dictations"));
    EXPECT_EQ(viewModel->cards()->rowCount(), 2);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(viewModel->retentionText().isEmpty());
}

TEST_F(HistoryViewModelTest, ExpandingLoadsTheRecordingAndCollapsingRewindsIt)
{
    const QUuid withAudio = add(QStringLiteral("Has a recording."), std::nullopt, recording(QStringLiteral("a.wav")));
    const QUuid missing = add(QStringLiteral("Lost its recording."), std::nullopt,
                              QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.wav"))));

    viewModel->toggle(raw(withAudio));
    EXPECT_EQ(viewModel->expandedItemId(), withAudio);
    EXPECT_EQ(player->currentAudioURL(), history.historyAudioDirectory() + QStringLiteral("/a.wav"));
    EXPECT_TRUE(viewModel->detail()->audioFileExists());
    EXPECT_TRUE(viewModel->cards()->data(viewModel->cards()->index(1), HistoryCardList::IsExpandedRole).toBool());

    viewModel->togglePlayback();
    EXPECT_TRUE(player->isPlaying());
    viewModel->toggle(raw(withAudio));
    EXPECT_FALSE(viewModel->expandedItemId());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->currentAudioURL()) << "collapsing keeps the recording loaded";

    viewModel->toggle(raw(withAudio));
    viewModel->toggle(raw(missing));
    EXPECT_EQ(viewModel->expandedItemId(), missing) << "one card at a time";
    EXPECT_FALSE(player->currentAudioURL()) << "a missing file resets the player";
    EXPECT_TRUE(viewModel->detail()->audioFileMissing());
    viewModel->showRecordingInFolder();
    EXPECT_TRUE(revealed.isEmpty());

    // Asked afresh, not as it was when the card opened.
    viewModel->toggle(raw(withAudio));
    ASSERT_TRUE(viewModel->detail()->audioFileExists());
    ASSERT_TRUE(QFile::remove(history.historyAudioDirectory() + QStringLiteral("/a.wav")));
    EXPECT_TRUE(viewModel->detail()->audioFileMissing());
    EXPECT_EQ(viewModel->detail()->audioPath(), QString());
}

TEST_F(HistoryViewModelTest, CopyPutsTheShownVersionOnTheClipboardAndTheToastGoesTwoSecondsAfterTheFirstCopy)
{
    const QUuid id =
        add(QStringLiteral("Hello there."),
            stages(QStringLiteral("hello their"), QStringLiteral("Hello there."), QStringLiteral("Hi there.")));
    viewModel->toggle(raw(id));
    EXPECT_EQ(viewModel->detail()->copyLabel(), QStringLiteral("Copy Final"));
    viewModel->copyShownVersion();
    EXPECT_EQ(copied, QStringList {QStringLiteral("Hi there.")});
    EXPECT_TRUE(viewModel->showsCopyToast());

    scheduler.advance(1.0);
    viewModel->detail()->selectVersion(QStringLiteral("heard"));
    EXPECT_EQ(viewModel->detail()->copyLabel(), QStringLiteral("Copy Heard"));
    viewModel->copyShownVersion();
    EXPECT_EQ(copied.last(), QStringLiteral("hello their"));

    scheduler.advance(0.9);
    EXPECT_TRUE(viewModel->showsCopyToast());
    scheduler.advance(0.1);
    EXPECT_FALSE(viewModel->showsCopyToast()) << "2.0 s after the first copy";
    scheduler.advance(1.0);
    EXPECT_FALSE(viewModel->showsCopyToast());
    EXPECT_FALSE(scheduler.nextDelay());
}

TEST_F(HistoryViewModelTest, ThePickedVersionOutlivesCollapsingAndTheCompareChoicesDoNot)
{
    const QUuid id =
        add(QStringLiteral("Hello there."),
            stages(QStringLiteral("hello their"), QStringLiteral("Hello there."), QStringLiteral("Hi there.")));
    HistoryCardDetail& detail = *viewModel->detail();
    viewModel->toggle(raw(id));
    EXPECT_EQ(detail.shownKind(), QStringLiteral("finished"));
    EXPECT_TRUE(detail.comparing()) << "the final text opens compared with the pasted one";
    EXPECT_EQ(detail.compareLabel(), QStringLiteral("Compare with Pasted"));
    EXPECT_EQ(detail.summary(), QStringLiteral("1 word added, 1 word removed"));

    detail.selectVersion(QStringLiteral("corrected"));
    EXPECT_FALSE(detail.comparing());
    EXPECT_EQ(detail.compareLabel(), QStringLiteral("Compare with Heard"));
    detail.setComparing(true);
    detail.selectVersion(QStringLiteral("heard"));
    EXPECT_FALSE(detail.hasComparisonSource());
    detail.selectVersion(QStringLiteral("corrected"));
    EXPECT_TRUE(detail.comparing()) << "a choice holds per version while the card is open";

    viewModel->toggle(raw(id));
    viewModel->toggle(raw(id));
    EXPECT_EQ(detail.shownKind(), QStringLiteral("corrected")) << "the picked version stays with the card";
    EXPECT_FALSE(detail.comparing()) << "the compare choices start anew";
}

TEST_F(HistoryViewModelTest, DeletingTheExpandedItemResetsThePlayerFirstAndTheMessageNamesAnExistingRecording)
{
    const QUuid other = add(QStringLiteral("Another one."));
    const QUuid expanded = add(QStringLiteral("With audio."), std::nullopt, recording(QStringLiteral("b.wav")));
    viewModel->toggle(raw(expanded));

    viewModel->requestDelete(raw(other));
    EXPECT_TRUE(viewModel->asksToDelete());
    EXPECT_EQ(viewModel->deletionMessage(), QStringLiteral("The dictation is removed from History."));
    viewModel->cancelDelete();
    EXPECT_FALSE(viewModel->asksToDelete());
    EXPECT_EQ(history.items().size(), 2u);

    std::optional<QString> loadedWhenDeleted;
    QObject::connect(&history, &HistoryService::itemsChanged, viewModel.get(),
                     [&] { loadedWhenDeleted = player->currentAudioURL().value_or(QStringLiteral("none")); });
    viewModel->requestDelete(raw(expanded));
    EXPECT_EQ(viewModel->deletionMessage(),
              QStringLiteral("The dictation and its recording are removed from History."));
    viewModel->confirmDelete();
    EXPECT_EQ(loadedWhenDeleted, QStringLiteral("none"));
    EXPECT_FALSE(viewModel->expandedItemId());
    EXPECT_FALSE(viewModel->asksToDelete());
    EXPECT_FALSE(QFile::exists(history.historyAudioDirectory() + QStringLiteral("/b.wav")));
    ASSERT_EQ(history.items().size(), 1u);
    EXPECT_EQ(history.items().front().id, other);
}

TEST_F(HistoryViewModelTest, DeletingAnotherItemLeavesTheExpandedCardAndThePlayer)
{
    const QUuid other = add(QStringLiteral("Another one."));
    const QUuid expanded = add(QStringLiteral("With audio."), std::nullopt, recording(QStringLiteral("c.wav")));
    viewModel->toggle(raw(expanded));
    viewModel->requestDelete(raw(other));
    viewModel->confirmDelete();
    EXPECT_EQ(viewModel->expandedItemId(), expanded);
    EXPECT_TRUE(player->currentAudioURL());
}

TEST_F(HistoryViewModelTest, ClearHistoryCollapsesAndResetsThePlayerThenEmptiesTheHistory)
{
    add(QStringLiteral("One."));
    const QUuid expanded = add(QStringLiteral("Two."), std::nullopt, recording(QStringLiteral("d.wav")));
    viewModel->toggle(raw(expanded));
    viewModel->togglePlayback();

    viewModel->requestClearAll();
    EXPECT_TRUE(viewModel->asksToClearAll());
    viewModel->cancelClearAll();
    EXPECT_EQ(history.items().size(), 2u);

    viewModel->requestClearAll();
    viewModel->confirmClearAll();
    EXPECT_FALSE(viewModel->asksToClearAll());
    EXPECT_TRUE(history.items().empty());
    EXPECT_EQ(history.statsEntries().size(), 2u) << "statistics stay";
    EXPECT_FALSE(viewModel->expandedItemId());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->currentAudioURL());
    EXPECT_FALSE(viewModel->hasItems());
}

TEST_F(HistoryViewModelTest, AFocusRequestIsServedOnceAndOneForAGoneDictationIsDropped)
{
    const QUuid older = add(QStringLiteral("Older."), std::nullopt, recording(QStringLiteral("e.wav")));
    add(QStringLiteral("Newer."));

    QSignalSpy requests(viewModel.get(), &HistoryViewModel::focusRequested);
    navigator.showHistory(older);
    EXPECT_EQ(requests.count(), 1);
    EXPECT_EQ(viewModel->serveFocus(), 1);
    EXPECT_FALSE(navigator.historyFocus());
    EXPECT_EQ(viewModel->expandedItemId(), older);
    EXPECT_TRUE(player->currentAudioURL());
    EXPECT_EQ(viewModel->serveFocus(), -1) << "served once";
    EXPECT_EQ(requests.count(), 1) << "clearing the request asks for nothing";

    navigator.showHistory(QUuid::createUuid());
    EXPECT_EQ(viewModel->serveFocus(), -1);
    EXPECT_FALSE(navigator.historyFocus());
    EXPECT_EQ(viewModel->expandedItemId(), older) << "an unknown id changes nothing";
}

TEST_F(HistoryViewModelTest, ChangeExportAndShowInFolderReachTheirServices)
{
    const QUuid id = add(QStringLiteral("With audio."), std::nullopt, recording(QStringLiteral("f.wav")));
    navigator.showSettings(SettingsTab::language);
    navigator.show(SidebarItem::history);
    viewModel->changeRetention();
    EXPECT_EQ(navigator.settingsTab(), SettingsTab::privacy);
    EXPECT_EQ(navigator.selection(), SidebarItem::settings);

    viewModel->exportHistory();
    EXPECT_EQ(exports, 1);

    viewModel->toggle(QUuid(id).toString(QUuid::WithoutBraces));
    viewModel->showRecordingInFolder();
    EXPECT_EQ(revealed, QStringList {history.historyAudioDirectory() + QStringLiteral("/f.wav")});
}
