#include "Services/HistoryServiceFixture.h"

namespace {

HistoryStages stagesWith(const QString& text)
{
    HistoryStages stages;
    stages.heard = text;
    stages.transcript = text;
    return stages;
}

}

TEST_F(HistoryServiceTest, AddingStoresTheCleanedTranscriptWithItsStatisticsEntry)
{
    auto history = makeService();
    const QUrl recording = fileAged("Recordings/recording-1.0.wav");

    const auto id = history->addItem("  hello [BLANK_AUDIO]   big world\n", 3.5, recording, QStringLiteral("Base"), 0.8,
                                     stagesWith("hello big world"), QStringLiteral("Chat"), QStringLiteral("org.chat"),
                                     InterfaceSurface::chat);

    ASSERT_TRUE(id);
    ASSERT_EQ(history->items().size(), 1u);
    const HistoryItem& item = history->items().front();
    EXPECT_EQ(item.id, *id);
    EXPECT_EQ(item.date, now);
    EXPECT_EQ(item.transcript, "hello big world");
    EXPECT_EQ(item.audioFileURL, recording);
    EXPECT_EQ(item.modelUsed, "Base");
    EXPECT_EQ(item.surfaceName, "chat");
    EXPECT_EQ(history->statsEntries(), (std::vector<HistoryStatsEntry> {{*id, now, 3, 3.5}}));

    // Saved before returning: the next launch reads both back.
    auto relaunched = makeService();
    ASSERT_EQ(relaunched->items().size(), 1u);
    EXPECT_EQ(relaunched->items().front().transcript, "hello big world");
    EXPECT_EQ(relaunched->items().front().bundleIdentifier, "org.chat");
    EXPECT_EQ(relaunched->statsEntries(), history->statsEntries());
    EXPECT_TRUE(exists(recording));
}

TEST_F(HistoryServiceTest, AddingTextThatCleansToNothingKeepsNothing)
{
    auto history = makeService();
    const QUrl recording = fileAged("Recordings/recording-1.0.wav");

    EXPECT_EQ(history->addItem(" [BLANK_AUDIO] (music) ", 2, recording), std::nullopt);

    EXPECT_TRUE(history->items().empty());
    EXPECT_TRUE(history->statsEntries().empty());
    EXPECT_FALSE(defaults.contains(HistoryService::saveKey));
    waitForFileJobs();
    EXPECT_TRUE(exists(recording));
}

TEST_F(HistoryServiceTest, AddingWhileRecordingsAreNotKeptDropsTheRecording)
{
    auto history = makeService();
    history->setRetention(DictationRetention::always, RecordingRetention::none);
    const QUrl recording = fileAged("Recordings/recording-1.0.wav");

    ASSERT_TRUE(history->addItem("kept text", 2, recording));

    EXPECT_EQ(history->items().front().audioFileURL, std::nullopt);
    EXPECT_EQ(storedItems().front().audioFileURL, std::nullopt);
    waitForFileJobs();
    EXPECT_FALSE(exists(recording));
}

TEST_F(HistoryServiceTest, LoadingCleansStoredTranscriptsAndSavesOnlyWhenCleaningChangedSomething)
{
    const QDateTime recent = now.addSecs(-60);
    HistoryItem clean = itemAt(recent, "clean text");
    HistoryItem messy = itemAt(recent, "messy  [BLANK_AUDIO] text");
    HistoryItem empty = itemAt(recent, "[BLANK_AUDIO]");
    storeItems({clean, messy, empty});

    auto history = makeService();

    ASSERT_EQ(history->items().size(), 2u);
    EXPECT_EQ(history->items()[0].id, clean.id);
    EXPECT_EQ(history->items()[1].transcript, "messy text");
    EXPECT_EQ(storedItems().size(), 2u);

    // An element that does not read is dropped but stays stored until something else changes.
    QByteArray withBadElement = HistoryItemList::write({clean}).value();
    withBadElement.insert(withBadElement.size() - 1, R"(,{"id":"not an id","date":1,"transcript":"x"})");
    defaults.setValue(HistoryService::saveKey, withBadElement);
    history = makeService();
    EXPECT_EQ(history->items().size(), 1u);
    EXPECT_EQ(defaults.dataValue(HistoryService::saveKey), withBadElement);
    EXPECT_EQ(defaults.value(HistoryService::unreadableItemsKey).toList(), QVariantList {withBadElement});
}

TEST_F(HistoryServiceTest, StoredValuesThatFailToReadAreKeptAsideOncePerValueThreeAtMost)
{
    struct Case {
        const char* storedKey;
        const char* asideKey;
    };
    for (const Case& c : {Case {HistoryService::saveKey, HistoryService::unreadableItemsKey},
                          Case {HistoryService::statsSaveKey, HistoryService::unreadableStatsKey}}) {
        SCOPED_TRACE(c.storedKey);
        defaults.remove(c.asideKey);
        for (int launch = 0; launch < 3; ++launch) {
            defaults.setValue(c.storedKey, QByteArray("not json"));
            makeService();
        }
        EXPECT_EQ(defaults.value(c.asideKey).toList(), QVariantList {QByteArray("not json")});

        for (const QByteArray& value : {QByteArray("{}"), QByteArray("[1]"), QByteArray("[true]")}) {
            defaults.setValue(c.storedKey, value);
            makeService();
        }
        EXPECT_EQ(defaults.value(c.asideKey).toList(),
                  (QVariantList {QByteArray("{}"), QByteArray("[1]"), QByteArray("[true]")}));

        // A copy list that holds something other than data starts over.
        defaults.setValue(c.asideKey, QVariantList {QStringLiteral("text")});
        makeService();
        EXPECT_EQ(defaults.value(c.asideKey).toList(), QVariantList {QByteArray("[true]")});
        defaults.remove(c.storedKey);
    }
}

TEST_F(HistoryServiceTest, FinishedTextAndLessonsAreRecordedOnTheItem)
{
    auto history = makeService();
    const QUuid withoutStages = history->addItem("first text", 1).value();
    const QUuid withStages =
        history->addItem("second text", 1, std::nullopt, std::nullopt, std::nullopt, stagesWith("second txt")).value();

    history->recordFinished("First text!", {"first → First"}, withoutStages);
    history->recordFinished("Second text.", {"txt → text"}, withStages);
    history->recordFinished("Second text!", {}, withStages);

    const auto stored = storedItems();
    ASSERT_EQ(stored.size(), 2u);
    const HistoryStages& second = stored[0].stages.value();
    EXPECT_EQ(second.heard, "second txt");
    EXPECT_EQ(second.finished, "Second text!");
    EXPECT_EQ(second.lessons, QStringList {"txt → text"});
    const HistoryStages& first = stored[1].stages.value();
    EXPECT_EQ(first.heard, "first text");
    EXPECT_EQ(first.transcript, "first text");
    EXPECT_EQ(first.finished, "First text!");
    EXPECT_EQ(first.refined, std::nullopt);
}

TEST_F(HistoryServiceTest, FollowingIsRecordedAndAGeneralSurfaceGivesWayToASpecificOne)
{
    struct Case {
        const char* what;
        std::optional<InterfaceSurface> stored;
        std::optional<InterfaceSurface> given;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases = {
        {"general gives way", InterfaceSurface::general, InterfaceSurface::chat, "chat"},
        {"absent gives way", std::nullopt, InterfaceSurface::chat, "chat"},
        {"specific stays", InterfaceSurface::document, InterfaceSurface::chat, "document"},
        {"none given", InterfaceSurface::general, std::nullopt, "general"},
    };
    auto history = makeService();
    for (const Case& c : cases) {
        const QUuid id = history
                             ->addItem("text", 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                       std::nullopt, c.stored)
                             .value();
        history->recordFollowing(DictationFollowing::sent, c.given, id);
        const HistoryItem& item = history->items().front();
        EXPECT_EQ(item.surfaceName, c.expected) << c.what;
        EXPECT_EQ(item.stages.value().following, "sent") << c.what;
        EXPECT_EQ(storedItems().front().surfaceName, c.expected) << c.what;
    }
}

TEST_F(HistoryServiceTest, RecordingForAnUnknownItemChangesAndSavesNothing)
{
    auto history = makeService();
    history->addItem("text", 1);
    const QByteArray before = defaults.dataValue(HistoryService::saveKey).value();
    QSignalSpy changes(&defaults, &DefaultsStore::valueChanged);

    history->recordFinished("done", {"lesson"}, QUuid::createUuid());
    history->recordFollowing(DictationFollowing::sent, InterfaceSurface::chat, QUuid::createUuid());

    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(history->items().front().stages, std::nullopt);
    EXPECT_EQ(defaults.dataValue(HistoryService::saveKey), before);
}

TEST_F(HistoryServiceTest, RemovingLearningRecordsKeepsTheVersionsAndSavesOnlyWhenThereWereAny)
{
    HistoryItem plain = itemAt(now.addSecs(-60), "plain");
    plain.stages = stagesWith("plain");
    storeItems({plain});
    // Members this version does not know are dropped only by a save.
    QByteArray stored = defaults.dataValue(HistoryService::saveKey).value();
    stored.replace(R"("transcript":"plain"})", R"("transcript":"plain","laterField":1})");
    defaults.setValue(HistoryService::saveKey, stored);
    auto history = makeService();

    history->removeLearningRecords();
    EXPECT_EQ(defaults.dataValue(HistoryService::saveKey), stored);

    const QUuid id = history->addItem("learned", 1).value();
    history->recordFinished("Learned!", {"lesson"}, id);
    history->recordFollowing(DictationFollowing::changed, std::nullopt, id);
    QSignalSpy changes(history.get(), &HistoryService::itemsChanged);
    history->removeLearningRecords();

    const HistoryStages stages = storedItems().front().stages.value();
    EXPECT_EQ(stages.finished, std::nullopt);
    EXPECT_EQ(stages.lessons, std::nullopt);
    EXPECT_EQ(stages.following, std::nullopt);
    EXPECT_EQ(stages.heard, "learned");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(removals.count(), 0);
}

TEST_F(HistoryServiceTest, DeletingOneItemRemovesItsRecordingOnlyWhenAskedAndAnnouncesIt)
{
    auto history = makeService();
    const QUrl kept = fileAged("Recordings/recording-1.0.wav");
    const QUrl removed = fileAged("Recordings/recording-2.0.wav");
    const QUuid first = history->addItem("first", 1, kept).value();
    const QUuid second = history->addItem("second", 2, removed).value();

    history->deleteItem(first, false);
    history->deleteItem(second, true);

    EXPECT_TRUE(history->items().empty());
    EXPECT_TRUE(storedItems().empty());
    EXPECT_TRUE(exists(kept));
    EXPECT_FALSE(exists(removed));
    EXPECT_EQ(removedIds(removals), (std::vector<QSet<QUuid>> {{first}, {second}}));
    EXPECT_EQ(history->transcriptionCount(), 2);
    EXPECT_EQ(history->totalWordCount(), 2);
}

TEST_F(HistoryServiceTest, ClearingAllRemovesEveryRecordingAndAnnouncesEveryItem)
{
    auto history = makeService();
    const QUrl first = fileAged("Recordings/recording-1.0.wav");
    const QUrl second = fileAged("HistoryAudio/6BA7B810-9DAD-11D1-80B4-00C04FD430C8.mp4");
    const QUuid firstId = history->addItem("one two", 1, first).value();
    const QUuid secondId = history->addItem("three", 2, second).value();
    const QUuid thirdId = history->addItem("four", 3).value();

    history->clearAll();

    EXPECT_TRUE(history->items().empty());
    EXPECT_FALSE(exists(first));
    EXPECT_FALSE(exists(second));
    EXPECT_EQ(removedIds(removals), (std::vector<QSet<QUuid>> {{firstId, secondId, thirdId}}));
    EXPECT_EQ(history->totalWordCount(), 4);
    EXPECT_EQ(history->totalDuration(), 6);

    // An empty history is saved again as empty and announces nothing.
    defaults.remove(HistoryService::saveKey);
    history->clearAll();
    EXPECT_EQ(defaults.dataValue(HistoryService::saveKey), QByteArray("[]"));
    EXPECT_EQ(removals.count(), 1);
}

TEST_F(HistoryServiceTest, RecordingsOutsideTheTwoFoldersAreNeverRemoved)
{
    folder.writeFile("Recordings/.keep", "");
    folder.writeFile("Elsewhere/.keep", "");
    ASSERT_TRUE(QFile::link(folder.filePath("Elsewhere"), folder.filePath("Recordings/linked")));
    ASSERT_TRUE(QFile::link(folder.filePath("Elsewhere/target.wav"), folder.filePath("Recordings/link.wav")));
    const QUrl target = fileAged("Elsewhere/target.wav");
    const QUrl besideTheFolders = fileAged("important.wav");
    const std::vector<QUrl> outside = {
        target,
        QUrl::fromLocalFile(folder.filePath("Recordings/../Elsewhere/target.wav")),
        QUrl::fromLocalFile(folder.filePath("Recordings/linked/target.wav")),
        QUrl::fromLocalFile(folder.filePath("Recordings")),
        besideTheFolders,
    };

    auto history = makeService();
    history->setRetention(DictationRetention::always, RecordingRetention::withDictation);
    for (const QUrl& url : outside) {
        history->addItem("text", 1, url);
    }
    history->deleteItem(history->items().front().id, true);
    history->clearAll();
    for (const QUrl& url : outside) {
        history->addItem("text", 1, url);
    }
    history->setRetention(DictationRetention::always, RecordingRetention::none);
    waitForFileJobs();

    EXPECT_TRUE(exists(target));
    EXPECT_TRUE(QFileInfo(folder.filePath("Recordings")).isDir());
    EXPECT_TRUE(exists(besideTheFolders));

    // A link in the folder is removed as a link; what it points to stays.
    const QUrl link = QUrl::fromLocalFile(folder.filePath("Recordings/link.wav"));
    history->setRetention(DictationRetention::always, RecordingRetention::withDictation);
    history->addItem("text", 1, link);
    history->clearAll();
    EXPECT_FALSE(QFileInfo(link.toLocalFile()).isSymLink());
    EXPECT_TRUE(exists(target));
}
