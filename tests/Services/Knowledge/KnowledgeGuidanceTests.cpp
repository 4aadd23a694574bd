#include "KnowledgeNotes.h"
#include "Services/Knowledge/KnowledgeGuidance.h"
#include "Utilities/TextMetrics.h"

#include <gtest/gtest.h>

using KnowledgeNotes::note;
using KnowledgeNotes::now;
using KnowledgeNotes::scoped;
using KnowledgeNotes::subjects;

TEST(KnowledgeGuidance, AQueryTakesTheWriterOutOfTheRecipients)
{
    MessageRecipients recipients;
    recipients.to = {"Kari Nordmann", "Per Hansen"};
    recipients.copied = {"per hansen", "Ola"};
    const KnowledgeQuery query = KnowledgeGuidance::query("Hi all", "Mail", InterfaceSurface::document, "Inbox",
                                                          recipients, "Earlier thread", "Per Hansen");
    EXPECT_EQ(query.text, "Hi all");
    EXPECT_EQ(query.window, "Inbox");
    EXPECT_EQ(query.recipients, QStringList({"Kari Nordmann", "Ola"}));
    EXPECT_EQ(query.nearby, "Earlier thread");
    EXPECT_EQ(query.place, QStringList({"Mail", "Document or note", "documents and longer notes"}));
    EXPECT_EQ(query.app, "Mail");
    EXPECT_EQ(query.surface, InterfaceSurface::document);
}

TEST(KnowledgeGuidance, AQueryWithoutContextStillNamesItsPlace)
{
    const KnowledgeQuery query =
        KnowledgeGuidance::query("Hi", std::nullopt, InterfaceSurface::chat, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(query.window, "");
    EXPECT_TRUE(query.recipients.isEmpty());
    EXPECT_EQ(query.nearby, "");
    EXPECT_EQ(query.place,
              QStringList({"", singularName(InterfaceSurface::chat), promptDescription(InterfaceSurface::chat)}));
    EXPECT_FALSE(query.app);
}

TEST(KnowledgeGuidance, ScopedNotesComeFirstWithTheirLabels)
{
    const std::vector<KnowledgeEntry> notes = {
        note(KnowledgeKind::preference, "A"),
        scoped(note(KnowledgeKind::person, "B"), KnowledgeScope::Kind::person, "Nora", "p:name:nora"),
        note(KnowledgeKind::topic, "C"),
        scoped(note(KnowledgeKind::phrase, "D"), KnowledgeScope::Kind::place, "Slack", "a:slack|chat"),
    };
    EXPECT_EQ(subjects(KnowledgeGuidance::ordered(notes)), QStringList({"B", "D", "A", "C"}));
    EXPECT_EQ(KnowledgeGuidance::lines(notes),
              QStringList({
                  "For Nora: B (person): B note.",
                  "In Slack: D (wording): D note.",
                  "Generally: A (preference): A note.",
                  "Generally: C (view): C note.",
              }));
    EXPECT_EQ(KnowledgeGuidance::lines({notes[0], notes[2]}),
              QStringList({"A (preference): A note.", "C (view): C note."}));
    EXPECT_TRUE(KnowledgeGuidance::lines({}).isEmpty());
}

TEST(KnowledgeGuidance, ALineNamesTheSubjectAndKind)
{
    KnowledgeEntry email = note(KnowledgeKind::preference, "Email");
    email.text = "Signs off with first name only";
    EXPECT_EQ(KnowledgeGuidance::line(email), "Email (preference): Signs off with first name only");
}

TEST(KnowledgeGuidance, ExcludedNotesGiveTheirPlaceToTheNext)
{
    std::vector<KnowledgeEntry> notes;
    for (int number = 1; number <= 14; ++number) {
        KnowledgeEntry topic = note(KnowledgeKind::project, QStringLiteral("Apollo %1").arg(number), {"Apollo"});
        topic.confirmed = now.addSecs(-number); // Apollo 1 first
        topic.text = "Short.";
        notes.push_back(topic);
    }
    const KnowledgeIndex index(notes);
    const KnowledgeQuery query = KnowledgeGuidance::query("Apollo", std::nullopt, InterfaceSurface::chat, std::nullopt,
                                                          std::nullopt, std::nullopt);
    // None excluded is no test at all.
    const auto excludingFirst = [](int count) -> KnowledgeGuidance::Exclusion {
        if (count == 0) {
            return {};
        }
        return [count](const KnowledgeEntry& note) { return note.subject.mid(7).toInt() <= count; };
    };
    struct Case {
        bool isCloud;
        int excluded;
        QStringList chosen;
    };
    const std::vector<Case> cases = {
        {false, 0, {"Apollo 1", "Apollo 2", "Apollo 3", "Apollo 4", "Apollo 5", "Apollo 6"}},
        {false, 7, {"Apollo 8", "Apollo 9", "Apollo 10", "Apollo 11", "Apollo 12"}}, // 12 asked, 5 left
        {false, 3, {"Apollo 4", "Apollo 5", "Apollo 6", "Apollo 7", "Apollo 8", "Apollo 9"}},
        {true,
         0,
         {"Apollo 1", "Apollo 2", "Apollo 3", "Apollo 4", "Apollo 5", "Apollo 6", "Apollo 7", "Apollo 8", "Apollo 9",
          "Apollo 10"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(subjects(KnowledgeGuidance::select(index, query, c.isCloud, excludingFirst(c.excluded), now)),
                  c.chosen)
            << c.isCloud << " " << c.excluded;
    }
}

TEST(KnowledgeGuidance, TheSectionIsTheHeaderAndOneBulletPerLine)
{
    const QString header = QStringLiteral(
        "What Tarvik knows about this writer and the people and work this text may involve. Use it only to spell "
        "names and terms correctly, to address people the way the writer does, and to keep to the writer's "
        "preferences and wording. A line that starts with \u201CFor\u201D and a name, or \u201CIn\u201D and a place, "
        "then a colon, holds for this text in particular and takes precedence over a general line on the same "
        "point. Never add facts, names, or sentences from it, and never change what was said:\n");
    EXPECT_EQ(TextMetrics::graphemeCount(header), 476);
    EXPECT_EQ(header.toUtf8().size(), 484);
    EXPECT_EQ(KnowledgeGuidance::section({"For Nora: Nora (person): Colleague.", "Generally: Tone (habit): Brief."}),
              header + "- For Nora: Nora (person): Colleague.\n- Generally: Tone (habit): Brief.");
    EXPECT_EQ(KnowledgeGuidance::section({}), header);
}
