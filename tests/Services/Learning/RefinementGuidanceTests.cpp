#include "Services/Learning/LearningTestValues.h"
#include "Services/Learning/RefinementGuidance.h"
#include "StoreOnState.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QString header = "Tarvik learned the following from this writer's own writing and edits. Where it conflicts "
                       "with the instructions above, follow the instructions above.";
const QString measuredIntro = "Counted from what this writer actually sent here. Where it disagrees with the notes "
                              "above or below on the same point, follow it. Apply it only to the form of what was "
                              "dictated, and never add a greeting or sign-off that was not said:\n";
const QString examplesIntro =
    "Earlier dictations and how the writer finished them. Match the style only; never reuse their content:\n";
const QString fullStopRule = "End the text with a full stop.";

StyleExample example(const QString& dictated, const QString& finished, qint64 ageSeconds = 0,
                     std::optional<QUuid> historyID = std::nullopt)
{
    return StyleExample(chatEnglish, historyID, dictated, finished, learningNow.addSecs(-ageSeconds));
}

StyleProfile profile(std::map<StyleTrait, std::pair<double, double>> traits, double kept = 0, double undone = 0)
{
    StyleProfile result(chatEnglish, learningNow);
    for (const auto& [trait, counts] : traits) {
        TraitEstimate estimate(learningNow);
        estimate.present = counts.first;
        estimate.absent = counts.second;
        result.traits[toRaw(trait)] = estimate;
    }
    result.refinementKept = kept;
    result.refinementUndone = undone;
    return result;
}

QStringList dictated(const std::vector<StyleExample>& examples)
{
    QStringList texts;
    for (const StyleExample& chosen : examples) {
        texts.append(chosen.dictated);
    }
    return texts;
}

}

TEST(RefinementGuidance, PromptSectionsMatchTheirGoldenTexts)
{
    RefinementGuidance empty;
    RefinementGuidance measuredOnly;
    measuredOnly.measured = "In chat: no full stop.";
    RefinementGuidance spellingsOnly;
    spellingsOnly.spellings = {"e-mail", "colour"};
    RefinementGuidance examplesOnly;
    examplesOnly.examples = {example("see you", "See you!"), example("ok then", "OK then.")};
    RefinementGuidance everything;
    everything.surface = InterfaceSurface::chat;
    everything.guide = {fullStopRule};
    everything.notes = {"end the text with a full stop.", "Keep longer text in a single paragraph."};
    everything.measured = "";
    everything.spellings = {"GitHub"};
    everything.knowledge = {"Kari leads the team."};
    everything.knowledgeSection = [](const QStringList& lines) { return "Knowledge:\n" + lines.join("\n"); };
    everything.examples = {example("see you", "See you!")};
    RefinementGuidance knowledgeWithoutWriter;
    knowledgeWithoutWriter.knowledge = {"Kari leads the team."};

    struct Case {
        const char* what;
        const RefinementGuidance& guidance;
        bool examples;
        bool knowledge;
        QString expected;
    };
    const Case cases[] = {
        {"nothing to say", empty, true, true, ""},
        {"measured text alone", measuredOnly, false, false, header + "\n\n" + measuredIntro + "In chat: no full stop."},
        {"spellings", spellingsOnly, true, true,
         header + "\n\nPreferred spellings, use them only where the dictation already refers to them: e-mail, colour."},
        {"examples left out", examplesOnly, false, true, ""},
        {"examples", examplesOnly, true, false,
         header + "\n\n" + examplesIntro
             + "Dictated: see you\nFinished: See you!\n\nDictated: ok then\nFinished: OK then."},
        {"knowledge without its writer", knowledgeWithoutWriter, true, true, ""},
        {"every part in order", everything, true, true,
         header
             + "\n\nLearned from how this writer finishes text in chat and message boxes:\n- End the text with a full "
               "stop.\n- Keep longer text in a single paragraph.\n\n"
             + measuredIntro + "\n\nPreferred spellings, use them only where the dictation already refers to them: "
             + "GitHub.\n\nKnowledge:\nKari leads the team.\n\n" + examplesIntro
             + "Dictated: see you\nFinished: See you!"},
        {"every part but knowledge and examples", everything, false, false,
         header
             + "\n\nLearned from how this writer finishes text in chat and message boxes:\n- End the text with a full "
               "stop.\n- Keep longer text in a single paragraph.\n\n"
             + measuredIntro
             + "\n\nPreferred spellings, use them only where the dictation already refers to them: " + "GitHub."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(test.guidance.promptSection(test.examples, test.knowledge), test.expected);
    }
}

TEST(RefinementGuidance, EmptinessAndStyleNotes)
{
    RefinementGuidance guidance;
    EXPECT_TRUE(guidance.isEmpty());
    EXPECT_EQ(guidance.summary(), "");
    guidance.knowledgeIDs = {QUuid::createUuid()};
    EXPECT_TRUE(guidance.isEmpty());
    guidance.measured = "";
    EXPECT_FALSE(guidance.isEmpty());

    RefinementGuidance notes;
    notes.guide = {"end the text with a full stop.", "Be brief."};
    notes.notes = {fullStopRule, "Keep longer text in a single paragraph."};
    EXPECT_EQ(notes.styleNotes(),
              QStringList({"end the text with a full stop.", "Be brief.", "Keep longer text in a single paragraph."}));
    EXPECT_EQ(notes.summary(),
              "- end the text with a full stop.\n- Be brief.\n- Keep longer text in a single paragraph.");

    RefinementGuidance same = notes;
    same.knowledgeSection = [](const QStringList&) { return QString(); };
    EXPECT_EQ(same, notes);
}

TEST(RefinementGuidance, ProfileNotesComeFromSettledHabits)
{
    using Traits = std::map<StyleTrait, std::pair<double, double>>;
    struct Case {
        const char* what;
        std::optional<StyleProfile> profile;
        QStringList notes;
    };
    const Case cases[] = {
        {"no profile", std::nullopt, {}},
        {"not settled: probability 0.6", profile(Traits {{StyleTrait::finalPeriod, {2, 1}}}), {}},
        {"settled: probability 0.8", profile(Traits {{StyleTrait::finalPeriod, {3, 0}}}), {fullStopRule}},
        {"every habit settled as no",
         profile(Traits {{StyleTrait::bulletLists, {0, 6}},
                         {StyleTrait::finalPeriod, {0, 6}},
                         {StyleTrait::initialCapital, {0, 6}},
                         {StyleTrait::paragraphBreaks, {0, 6}}}),
         {"Leave out the full stop at the very end.", "Start with a lowercase letter unless the first word is a name.",
          "Keep longer text in a single paragraph.", "Write lists as running sentences, not bullet points."}},
        {"every habit settled as yes; a capital needs no note",
         profile(Traits {{StyleTrait::initialCapital, {6, 0}},
                         {StyleTrait::paragraphBreaks, {6, 0}},
                         {StyleTrait::bulletLists, {6, 0}}}),
         {"Split longer text into short paragraphs.", "Write lists as bullet points that start with \"- \"."}},
        {"three outcomes are too few", profile({}, 1, 2), {}},
        {"undone three times in four",
         profile({}, 1, 3),
         {"This writer often undoes edits here. Fix only clear errors and keep their wording."}},
        {"undone half the time", profile({}, 2, 2), {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(RefinementGuidance::profileNotes(test.profile), test.notes);
    }
}

TEST(RefinementGuidance, ExamplesMostLikeTheDictationNewestFirstOnTies)
{
    const std::vector<StyleExample> examples {
        example("the quarterly report is ready", "The quarterly report is ready.", 30),
        example("lunch at noon", "Lunch at noon?", 20),
        example("dinner at six", "Dinner at six?", 10),
        example("the weather is nice", "The weather is nice.", 40),
    };
    EXPECT_EQ(dictated(RefinementGuidance::examplesLike(examples, std::nullopt, 2)),
              QStringList({"dinner at six", "lunch at noon"}));
    EXPECT_EQ(dictated(RefinementGuidance::examplesLike(examples, "", 2)),
              QStringList({"dinner at six", "lunch at noon"}));
    EXPECT_EQ(dictated(RefinementGuidance::examplesLike(examples, "is the quarterly report done", 2)),
              QStringList({"the quarterly report is ready", "the weather is nice"}));
    // No shared words: the closer length wins, and equal lengths tie to the newer.
    EXPECT_EQ(dictated(RefinementGuidance::examplesLike(examples, "tea at two", 3)),
              QStringList({"dinner at six", "lunch at noon", "the weather is nice"}));
    EXPECT_EQ(RefinementGuidance::examplesLike(examples, "tea", 9).size(), 4);
}

TEST(RefinementGuidance, TheStoreBuildsAScopesGuidanceWithoutExcludedSamples)
{
    const QUuid excludedHistory = QUuid::createUuid();
    LearningState state;
    state.profiles = {profile({{StyleTrait::finalPeriod, {5, 0}}})};
    state.guides = {StyleGuide {chatEnglish, {"Be brief."}, learningNow, std::nullopt}};
    state.examples = {
        example("from the excluded entry", "x", 1, excludedHistory),
        example("same transcript", "y", 2),
        example("kept one", "z", 3),
        example("kept two", "w", 4),
        example("kept three", "v", 5),
        StyleExample(LearningScope(InterfaceSurface::chat, "de"), std::nullopt, "other scope", "u", learningNow)};
    for (int index = 0; index < 14; ++index) {
        LearnedItem term(LearnedItemKind::term, QString("t%1").arg(index),
                         QString("Term%1").arg(index, 2, 10, QChar('0')), "en", LearningOrigin::yourEdit,
                         QDateTime::currentDateTimeUtc());
        term.status = LearnedItemStatus::active;
        term.evidence = 20 - index;
        state.items.push_back(term);
    }
    StoreOnState subject(state);
    LearningSample excluded;
    excluded.historyID = excludedHistory;
    excluded.transcript = "  same transcript\n";

    const RefinementGuidance guidance = subject.store->guidance(chatEnglish, std::nullopt, {excluded});

    EXPECT_EQ(guidance.surface, InterfaceSurface::chat);
    EXPECT_EQ(guidance.notes, QStringList({fullStopRule}));
    EXPECT_EQ(guidance.guide, QStringList({"Be brief."}));
    EXPECT_EQ(dictated(guidance.examples), QStringList({"kept one", "kept two"}));
    ASSERT_EQ(guidance.spellings.size(), 12);
    EXPECT_EQ(guidance.spellings.first(), "Term00");
    EXPECT_EQ(guidance.spellings.last(), "Term11");
    EXPECT_TRUE(guidance.knowledge.isEmpty());
    EXPECT_FALSE(guidance.measured);
    EXPECT_FALSE(subject.saved());

    EXPECT_EQ(dictated(subject.store->guidance(chatEnglish, std::nullopt, {}).examples),
              QStringList({"from the excluded entry", "same transcript"}));
}
