#include "Services/Knowledge/KnowledgeKind.h"
#include "Services/Knowledge/KnowledgeSource.h"

#include <gtest/gtest.h>

TEST(KnowledgeKind, EveryKindInScreenOrderWithItsWords)
{
    struct Row {
        KnowledgeKind kind;
        const char* raw;
        const char* title;
        const char* explanation;
        const char* systemImage;
        const char* singularTitle;
        bool isGeneral;
    };
    const std::vector<Row> rows = {
        {KnowledgeKind::person, "person", "People", "Who people are to you and how you write to them", "person.2",
         "person", false},
        {KnowledgeKind::project, "project", "Projects", "What you work on and your part in it", "folder", "project",
         false},
        {KnowledgeKind::topic, "topic", "Views", "Your views on what you write about", "text.bubble", "view", false},
        {KnowledgeKind::goal, "goal", "Goals", "What you want each kind of message to achieve", "scope", "goal", true},
        {KnowledgeKind::preference, "preference", "Preferences", "What you want and avoid in wording and format",
         "slider.horizontal.3", "preference", true},
        {KnowledgeKind::habit, "habit", "Habits", "How you structure your messages", "list.bullet.indent", "habit",
         true},
        {KnowledgeKind::phrase, "phrase", "Wording", "Words and phrases you often use", "quote.bubble", "wording",
         true},
    };
    ASSERT_EQ(allKnowledgeKinds.size(), rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        EXPECT_EQ(allKnowledgeKinds[index], row.kind) << row.raw;
        EXPECT_EQ(toRaw(row.kind), row.raw);
        EXPECT_EQ(fromRaw<KnowledgeKind>(row.raw), row.kind);
        EXPECT_EQ(title(row.kind), row.title) << row.raw;
        EXPECT_EQ(explanation(row.kind), row.explanation) << row.raw;
        EXPECT_EQ(systemImage(row.kind), row.systemImage) << row.raw;
        EXPECT_EQ(singularTitle(row.kind), row.singularTitle) << row.raw;
        EXPECT_EQ(isGeneral(row.kind), row.isGeneral) << row.raw;
        EXPECT_EQ(Json::json(row.kind), Json::json(row.raw));
        EXPECT_EQ(Json::json(row.raw).get<KnowledgeKind>(), row.kind);
    }
}

TEST(KnowledgeKind, OnlyTheExactStoredNamesAreKinds)
{
    for (const char* raw : {"person ", " person", "Person", "people", "view", ""}) {
        EXPECT_EQ(fromRaw<KnowledgeKind>(raw), std::nullopt) << raw;
    }
    EXPECT_THROW(Json::json("person ").get<KnowledgeKind>(), Json::json::exception);
    EXPECT_THROW(Json::json(1).get<KnowledgeKind>(), Json::json::exception);
}

TEST(KnowledgeSource, TypedOrDictatedByName)
{
    EXPECT_EQ(toRaw(KnowledgeSource::typed), "typed");
    EXPECT_EQ(toRaw(KnowledgeSource::dictated), "dictated");
    for (const KnowledgeSource source : allKnowledgeSources) {
        EXPECT_EQ(Json::json(toRaw(source)).get<KnowledgeSource>(), source);
    }
    EXPECT_EQ(fromRaw<KnowledgeSource>("Typed"), std::nullopt);
    EXPECT_THROW(Json::json("spoken").get<KnowledgeSource>(), Json::json::exception);
}
