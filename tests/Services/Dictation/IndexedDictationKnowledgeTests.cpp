#include "Services/Knowledge/KnowledgeGuidance.h"
#include "Services/Knowledge/KnowledgeNotes.h"
#include "Services/Dictation/IndexedDictationKnowledge.h"

#include <gtest/gtest.h>

using KnowledgeNotes::note;
using KnowledgeNotes::now;
using KnowledgeNotes::scoped;

TEST(IndexedDictationKnowledge, AnswersFromTheCurrentIndex)
{
    const KnowledgeEntry kari = note(KnowledgeKind::person, "Kari Nordmann", {"Kari"}, 3);
    const KnowledgeEntry inMail =
        scoped(note(KnowledgeKind::preference, "Sign-off"), KnowledgeScope::Kind::place, "Mail", "a:mail|document");
    std::vector<KnowledgeEntry> notes = {kari, inMail};
    const IndexedDictationKnowledge knowledge([&] { return KnowledgeIndex(notes); }, {});

    MessageRecipients recipients;
    recipients.to = {"Me Myself", "Kari"};
    const std::optional<StylePerson> person = knowledge.person(recipients, "me myself");
    ASSERT_TRUE(person);
    EXPECT_EQ(person->noteID, kari.id);

    const DictationKnowledge::Query query {"tell kari", "Mail", InterfaceSurface::document, {}, {}, {}};
    const DictationKnowledge::Selection selection = knowledge.select(query, false, now);
    EXPECT_EQ(selection.ids, std::vector<QUuid>({inMail.id, kari.id}));
    EXPECT_EQ(selection.lines, KnowledgeGuidance::lines({kari, inMail}));
    ASSERT_TRUE(selection.section);
    EXPECT_EQ(selection.section(selection.lines), KnowledgeGuidance::section(selection.lines));

    notes.clear();
    EXPECT_TRUE(knowledge.select(query, false, now).ids.empty());
    EXPECT_FALSE(knowledge.person(recipients, "me myself")->noteID);
    knowledge.recordUse({kari.id}, now); // uncounted without a recorder
}
