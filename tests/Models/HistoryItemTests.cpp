#include "Models/HistoryItem.h"
#include "Models/HistoryItemList.h"

#include <gtest/gtest.h>

namespace {

const QString firstId = QStringLiteral("0F8E5C1A-2B3D-4E5F-8A9B-1C2D3E4F5A6B");
const QString secondId = QStringLiteral("7A1B2C3D-4E5F-4A6B-9C8D-0E1F2A3B4C5D");

HistoryItemList::Reading readAll(const char* json)
{
    const auto reading = HistoryItemList::read(QByteArray(json));
    EXPECT_TRUE(reading) << json;
    return reading.value_or(HistoryItemList::Reading {});
}

HistoryItem fullItem()
{
    HistoryItem item;
    item.id = QUuid::fromString(firstId);
    item.date = QDateTime::fromMSecsSinceEpoch(1'780'000'000'250, Qt::UTC);
    item.transcript = QStringLiteral("Meet at noon.");
    item.duration = 3.5;
    item.audioFileURL =
        QUrl::fromLocalFile(QStringLiteral("/home/ada/.local/share/Tarvik/Recordings/recording-1.5.wav"));
    item.modelUsed = QStringLiteral("Whisper Small");
    item.transcriptionTime = 0.75;
    item.stages = HistoryStages {"meet at noon",       "Meet at noon",  "Meet at noon.", {"noun → noon"},
                                 QStringList {"noon"}, "Meet at noon!", "sent"};
    item.applicationName = QStringLiteral("Slack");
    item.bundleIdentifier = QStringLiteral("slack");
    item.surfaceName = QStringLiteral("chat");
    return item;
}

}

TEST(HistoryItem, AWrittenListReadsBackWithEveryField)
{
    HistoryItem sparse;
    sparse.id = QUuid::fromString(secondId);
    sparse.date = QDateTime::fromMSecsSinceEpoch(978'307'200'000, Qt::UTC);
    sparse.transcript = QStringLiteral("Only text");

    const auto bytes = HistoryItemList::write({fullItem(), sparse});
    ASSERT_TRUE(bytes);
    const auto json = Json::json::parse(bytes->toStdString());
    EXPECT_EQ(json[0]["id"], firstId.toStdString());
    EXPECT_DOUBLE_EQ(json[0]["date"].get<double>(), 801'692'800.25);
    EXPECT_EQ(json[0]["audioFileURL"], "file:///home/ada/.local/share/Tarvik/Recordings/recording-1.5.wav");
    EXPECT_EQ(json[1],
              Json::json::parse(R"({"id":")" + secondId.toStdString()
                                + R"(","date":0,"transcript":"Only text","duration":0})"))
        << "absent fields are left out, never written as null";
    EXPECT_EQ(json[0]["stages"].size(), 7u);

    const auto reading = HistoryItemList::read(*bytes);
    ASSERT_TRUE(reading);
    EXPECT_FALSE(reading->hadUnreadableElement);
    ASSERT_EQ(reading->items.size(), 2u);
    const HistoryItem& item = reading->items[0];
    const HistoryItem expected = fullItem();
    EXPECT_EQ(item, expected);
    EXPECT_EQ(item.date, expected.date);
    EXPECT_EQ(item.transcript, expected.transcript);
    EXPECT_EQ(item.duration, expected.duration);
    EXPECT_EQ(item.modelUsed, expected.modelUsed);
    EXPECT_EQ(item.transcriptionTime, expected.transcriptionTime);
    EXPECT_EQ(item.applicationName, expected.applicationName);
    EXPECT_EQ(item.bundleIdentifier, expected.bundleIdentifier);
    EXPECT_EQ(item.surfaceName, expected.surfaceName);
    EXPECT_EQ(item.surface(), InterfaceSurface::chat);
    EXPECT_EQ(reading->items[1].transcript, "Only text");
    EXPECT_FALSE(reading->items[1].stages);
}

TEST(HistoryItem, ReadingIsLenientAndDropsOnlyUnreadableItems)
{
    const std::string id = firstId.toStdString();
    const auto reading = readAll((R"([
        {"id":")" + id + R"(","date":10,"transcript":"no duration"},
        {"id":")" + id + R"(","date":10,"transcript":"stages as text","duration":2,"stages":"oops"},
        {"id":")" + id + R"(","date":10},
        {"id":"not-a-uuid","date":10,"transcript":"bad id"},
        {"id":")" + id + R"(","date":"yesterday","transcript":"bad date"},
        {"id":")" + id + R"(","date":true,"transcript":"a flag is no date"},
        "not an object",
        {"id":")" + id + R"(","date":10,"transcript":"mistyped extras","duration":"long","modelUsed":7,
         "audioFileURL":"http://[broken","transcriptionTime":null,"applicationName":["x"],"surfaceName":"hologram",
         "stages":{"transcript":"kept","learnedChanges":"not a list","lessons":["a",1],"finished":3,"refined":"r"}}
    ])")
                                     .c_str());
    EXPECT_TRUE(reading.hadUnreadableElement);
    ASSERT_EQ(reading.items.size(), 3u);

    EXPECT_EQ(reading.items[0].duration, 0);
    EXPECT_EQ(reading.items[1].duration, 2);
    EXPECT_FALSE(reading.items[1].stages) << "stages that are no object are absent, the item stays";

    const HistoryItem& mistyped = reading.items[2];
    EXPECT_EQ(mistyped.duration, 0);
    EXPECT_FALSE(mistyped.modelUsed);
    EXPECT_FALSE(mistyped.audioFileURL);
    EXPECT_FALSE(mistyped.transcriptionTime);
    EXPECT_FALSE(mistyped.applicationName);
    EXPECT_EQ(mistyped.surfaceName, "hologram") << "an unknown kind of field stays as stored";
    EXPECT_FALSE(mistyped.surface());
    ASSERT_TRUE(mistyped.stages);
    EXPECT_EQ(*mistyped.stages, (HistoryStages {"", "kept", "r", {}, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(HistoryItem, ReadingRefusesAValueThatIsNoArray)
{
    EXPECT_FALSE(HistoryItemList::read("not json"));
    EXPECT_FALSE(HistoryItemList::read(R"({"items":[]})"));
    const auto empty = HistoryItemList::read("[]");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->items.empty());
    EXPECT_FALSE(empty->hadUnreadableElement);
}

TEST(HistoryItem, EqualityFollowsIdStagesAndRecordingOnly)
{
    const HistoryItem item = fullItem();
    HistoryItem otherText = item;
    otherText.transcript = QStringLiteral("Something else");
    otherText.date = otherText.date.addDays(1);
    otherText.surfaceName.reset();
    EXPECT_EQ(item, otherText);
    EXPECT_EQ(qHash(item), qHash(otherText));

    HistoryItem otherStages = item;
    otherStages.stages->finished = QStringLiteral("Meet at one.");
    EXPECT_NE(item, otherStages);
    EXPECT_EQ(qHash(item), qHash(otherStages)) << "the hash is the identifier's";

    HistoryItem withoutRecording = item;
    withoutRecording.audioFileURL.reset();
    EXPECT_NE(item, withoutRecording);

    HistoryItem otherId = item;
    otherId.id = QUuid::fromString(secondId);
    EXPECT_NE(item, otherId);
}
