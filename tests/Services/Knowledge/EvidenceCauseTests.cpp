#include "Services/Knowledge/EvidenceCause.h"
#include "Services/Knowledge/WrittenMessage.h"

#include <gtest/gtest.h>

namespace {

SuggestionOutcome changedTaken()
{
    return SuggestionOutcome {"See you Friday.", "See you Friday.", std::nullopt, "See you Monday.", false, false, {}};
}

SuggestionOutcome takenAsIs()
{
    return SuggestionOutcome {"Thanks!", "Thanks!", std::nullopt, "Thanks!", false, false, {}};
}

SuggestionOutcome turnedDown()
{
    return SuggestionOutcome {"Thanks!", "", std::nullopt, std::nullopt, false, false, {}};
}

SuggestionOutcome removed()
{
    return SuggestionOutcome {"Thanks!", "Thanks!", std::nullopt, " \n", false, false, {}};
}

SuggestionOutcome draftNotUsed()
{
    return SuggestionOutcome {"Dear Anna,", "", std::nullopt, std::nullopt, true, true, {}};
}

WrittenMessage message(KnowledgeSource source, std::vector<SuggestionOutcome> suggestions)
{
    WrittenMessage made;
    made.source = source;
    made.suggestions = std::move(suggestions);
    return made;
}

}

TEST(EvidenceCause, OfAMessageTakesTheMostTellingSuggestion)
{
    struct Case {
        const char* what;
        WrittenMessage message;
        EvidenceCause cause;
    };
    const std::vector<Case> cases = {
        {"a dictation with a turned-down suggestion", message(KnowledgeSource::dictated, {turnedDown()}),
         EvidenceCause::dictation},
        {"a changed suggestion and an unused draft", message(KnowledgeSource::typed, {draftNotUsed(), changedTaken()}),
         EvidenceCause::suggestionChanged},
        {"an unused draft and a turned-down suggestion",
         message(KnowledgeSource::typed, {turnedDown(), draftNotUsed()}), EvidenceCause::draftNotUsed},
        {"a suggestion removed after being taken", message(KnowledgeSource::typed, {removed()}),
         EvidenceCause::turnedDown},
        {"one taken as it was and one turned down", message(KnowledgeSource::typed, {takenAsIs(), turnedDown()}),
         EvidenceCause::turnedDown},
        {"one taken as it was", message(KnowledgeSource::typed, {takenAsIs()}), EvidenceCause::suggestionTaken},
        {"no suggestions", message(KnowledgeSource::typed, {}), EvidenceCause::message},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evidenceCauseOf(c.message), c.cause) << c.what;
    }
}

TEST(EvidenceCause, RawValues)
{
    const QStringList names = {"message",    "dictation",    "suggestionTaken", "suggestionChanged",
                               "turnedDown", "draftNotUsed", "consolidation",   "check"};
    for (std::size_t index = 0; index < allEvidenceCauses.size(); ++index) {
        EXPECT_EQ(toRaw(allEvidenceCauses[index]), names[static_cast<qsizetype>(index)]);
        EXPECT_EQ(fromRaw<EvidenceCause>(names[static_cast<qsizetype>(index)]), allEvidenceCauses[index]);
    }
    EXPECT_EQ(fromRaw<EvidenceCause>("Message"), std::nullopt);
}
