#include "Models/PillPosition.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

TEST(PillPositionTest, EveryPlaceRoundTripsByItsStoredNameInOfferedOrder)
{
    const std::pair<const char*, const char*> expected[] = {
        {"topLeft", "Top Left"},
        {"topCenter", "Top Center"},
        {"topRight", "Top Right"},
        {"centerLeft", "Middle Left"},
        {"center", "Center"},
        {"centerRight", "Middle Right"},
        {"bottomLeft", "Bottom Left"},
        {"bottomCenter", "Bottom Center"},
        {"bottomRight", "Bottom Right"},
    };
    ASSERT_EQ(std::size(expected), allPillPositions.size());
    for (std::size_t i = 0; i < allPillPositions.size(); ++i) {
        const PillPosition position = allPillPositions[i];
        EXPECT_EQ(toRaw(position), QString::fromLatin1(expected[i].first));
        EXPECT_EQ(displayName(position), QString::fromLatin1(expected[i].second));
        EXPECT_EQ(fromRaw<PillPosition>(toRaw(position)), position);
        EXPECT_EQ(Json::json(position).get<PillPosition>(), position);
    }
    EXPECT_EQ(Json::json(PillPosition::centerRight).dump(), "\"centerRight\"");
}

TEST(PillPositionTest, StoredPlaceFallsBackToBottomCenterAndLeavesTheStoreAlone)
{
    TemporaryFolder folder;
    DefaultsStore store {folder.filePath("defaults.json")};
    const QString key = QString::fromLatin1(pillPositionKey);
    EXPECT_EQ(storedPillPosition(store), PillPosition::bottomCenter);
    for (const char* unreadable : {"middle", "TopLeft", ""}) {
        store.setValue(key, QString::fromLatin1(unreadable));
        EXPECT_EQ(storedPillPosition(store), PillPosition::bottomCenter) << unreadable;
        EXPECT_EQ(store.stringValue(key), QString::fromLatin1(unreadable));
    }
    store.setValue(key, 3);
    EXPECT_EQ(storedPillPosition(store), PillPosition::bottomCenter);
    store.setValue(key, QStringLiteral("topRight"));
    EXPECT_EQ(storedPillPosition(store), PillPosition::topRight);
}
