#include "Models/LearnedItem.h"
#include "Models/StyleGuide.h"
#include "Services/Knowledge/KnowledgeEntry.h"
#include "Views/Screens/Home/HomeKnowledgeEvent.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QDateTime start(QDate(2026, 3, 18), QTime(9, 0), QTimeZone::utc());
const QUuid wordId = QUuid::fromString(QStringLiteral("{0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}"));

LearnedItem learned(LearnedItemKind kind, LearnedItemStatus status, const QDateTime& updated,
                    const QUuid& id = QUuid::createUuid())
{
    LearnedItem item;
    item.id = id;
    item.kind = kind;
    item.heard = QStringLiteral("tar vick");
    item.written = QStringLiteral("Tarvik");
    item.status = status;
    item.updatedAt = updated;
    return item;
}

StyleGuide guide(InterfaceSurface surface, const QStringList& notes, const QDateTime& updated)
{
    return {LearningScope(surface, QStringLiteral("en")), notes, updated, std::nullopt};
}

KnowledgeEntry note(const QString& subject, const QDateTime& changed, const QUuid& id = QUuid::createUuid())
{
    return KnowledgeEntry::make(id, KnowledgeKind::person, subject, QStringLiteral("Prefers short replies."), {},
                                changed, std::nullopt, changed, 1, {});
}

}

TEST(HomeKnowledgeEventTest, EachSourceGivesItsEventWithTheTabThatShowsIt)
{
    const QUuid noteId = QUuid::createUuid();
    const std::vector<HomeKnowledgeEvent> events = HomeKnowledgeEvent::recent(
        {learned(LearnedItemKind::term, LearnedItemStatus::retired, start.addSecs(50)),
         learned(LearnedItemKind::correction, LearnedItemStatus::active, start.addSecs(40), wordId),
         learned(LearnedItemKind::correction, LearnedItemStatus::trial, start.addSecs(30)),
         learned(LearnedItemKind::term, LearnedItemStatus::trial, start.addSecs(20))},
        {guide(InterfaceSurface::chat, {QStringLiteral("Short, friendly lines.")}, start.addSecs(10)),
         guide(InterfaceSurface::document, {}, start.addSecs(5))},
        {note(QStringLiteral("Ada"), start, noteId)}, 10);

    ASSERT_EQ(events.size(), 6u) << "the retired item gives none";
    EXPECT_EQ(events[0],
              (HomeKnowledgeEvent {QStringLiteral("word-0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"), start.addSecs(40),
                                   QStringLiteral("arrow.right"),
                                   QStringLiteral("\u201Ctar vick\u201D becomes \u201CTarvik\u201D"),
                                   QStringLiteral("Correction, in use"), KnowledgeTab::words}));
    EXPECT_EQ(events[1].detail, "Correction, on trial");
    EXPECT_EQ(events[2].icon, "character.cursor.ibeam");
    EXPECT_EQ(events[2].title, "Tarvik");
    EXPECT_EQ(events[2].detail, "Spelling");
    EXPECT_EQ(
        events[3],
        (HomeKnowledgeEvent {QStringLiteral("guide-chat.en"), start.addSecs(10), QStringLiteral("text.book.closed"),
                             QStringLiteral("Style guide for chat and message boxes"),
                             QStringLiteral("Short, friendly lines."), KnowledgeTab::style}));
    EXPECT_EQ(events[4].title, "Style guide for documents and notes");
    EXPECT_EQ(events[4].detail, "Style guide") << "a guide without notes";
    EXPECT_EQ(events[5],
              (HomeKnowledgeEvent {QStringLiteral("note-") + noteId.toString(QUuid::WithoutBraces).toUpper(), start,
                                   QStringLiteral("person.2"), QStringLiteral("Ada"),
                                   QStringLiteral("Prefers short replies."), KnowledgeTab::notes}));
}

TEST(HomeKnowledgeEventTest, EqualDatesKeepItemsThenGuidesThenNotesAndTheLimitKeepsTheNewest)
{
    std::vector<LearnedItem> items;
    std::vector<StyleGuide> guides;
    std::vector<KnowledgeEntry> notes;
    for (int index = 0; index < 7; ++index) {
        items.push_back(learned(LearnedItemKind::term, LearnedItemStatus::active, start));
        guides.push_back(guide(InterfaceSurface::chat, {QString::number(index)}, start));
        notes.push_back(note(QString::number(index), start));
    }
    const std::vector<HomeKnowledgeEvent> equal = HomeKnowledgeEvent::recent(items, guides, notes, 20);
    ASSERT_EQ(equal.size(), 20u);
    for (std::size_t index = 0; index < 20; ++index) {
        const char* prefix = index < 7 ? "word-" : index < 14 ? "guide-" : "note-";
        EXPECT_TRUE(equal[index].id.startsWith(QLatin1String(prefix))) << index;
    }
    EXPECT_EQ(equal[7].detail, "0");
    EXPECT_EQ(equal[14].title, "0");
    EXPECT_EQ(equal[19].title, "5");

    const std::vector<HomeKnowledgeEvent> newest = HomeKnowledgeEvent::recent(
        {learned(LearnedItemKind::term, LearnedItemStatus::active, start.addSecs(1))}, {},
        {note(QStringLiteral("old"), start), note(QStringLiteral("newest"), start.addSecs(9)),
         note(QStringLiteral("newer"), start.addSecs(5)), note(QStringLiteral("middle"), start.addSecs(3))},
        4);
    ASSERT_EQ(newest.size(), 4u);
    EXPECT_EQ(newest[0].title, "newest");
    EXPECT_EQ(newest[1].title, "newer");
    EXPECT_EQ(newest[2].title, "middle");
    EXPECT_EQ(newest[3].tab, KnowledgeTab::words);
    EXPECT_TRUE(HomeKnowledgeEvent::recent(items, guides, notes, 0).empty());
}
